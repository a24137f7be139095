// A mass edit's rule: column references and text tests become muParser variables, filled from
// each row before muParser evaluates the condition and the new values; the new values are set
// into copies of the cells, through their fields, and make the rows' new lines.

#include "KVDMassEdit.h"

#include "KVDMassEditTargets.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <muParser.h>

namespace vorkant {

using namespace massedit;

namespace {

// A cell's text compared with a text of the rule, before muParser sees the expression.
struct tTextTest {
  enum class tOp { Equal, NotEqual, Contains } Op;
  std::string Text;

  bool Holds(const std::string& cell) const {
    switch (Op) {
    case tOp::Equal:
      return cell == Text;
    case tOp::NotEqual:
      return cell != Text;
    case tOp::Contains:
      return !Text.empty() && ContainsTextIgnoreCase(cell, Text);
    }
    return false;
  }
};

// What muParser reads under one name: a number of the row, or the outcome of a text test.
struct tVariable {
  tTarget Target;
  std::optional<tTextTest> Test;
  double Value = 0;

  void Read(const tKVDTableRow& row) {
    const tKVDField& field = row.ReadField(Target.Column);
    Value = Test ? (Test->Holds(TextOf(field, Target)) ? 1 : 0) : NumberOf(field, Target);
  }
};

double Round(double x) {
  return std::round(x);
}
double Floor(double x) {
  return std::floor(x);
}
double Ceil(double x) {
  return std::ceil(x);
}
double Not(double x) {
  return x == 0 ? 1 : 0;
}

// The blanks that may stand between a reference, its operator and its text.
size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// A variable's name as long as the text it replaces, where it can be, so that muParser's
// positions are the user's.
std::string VariableName(size_t index, size_t width) {
  std::string name = "_" + std::to_string(index);
  if (name.size() < width) name.append(width - name.size(), '_');
  return name;
}

// muParser's message, its position (from 0, in the user's text: see VariableName) given as the
// character from 1 that the rule's own messages name.
std::string ParserMessage(const mu::Parser::exception_type& e) {
  std::string message = e.GetMsg();
  const std::string position = "position " + std::to_string(e.GetPos());
  const size_t at = message.find(position);
  if (at != std::string::npos)
    message.replace(at, position.size(), "character " + std::to_string(e.GetPos() + 1));
  return message;
}

// A text alone in quotes: the new value is that text.
std::optional<std::string> QuotedText(std::string_view expression) {
  if (expression.size() < 2 || expression.front() != '"' || expression.back() != '"')
    return std::nullopt;
  std::string_view inner = expression.substr(1, expression.size() - 2);
  if (inner.find('"') != std::string_view::npos) return std::nullopt;
  return std::string(inner);
}

} // namespace

struct tMassEditRule::tImpl {
  const tKVDStructureData& Data;
  int Table;
  std::deque<tVariable> Variables; // muParser keeps their addresses

  // An expression of numbers with the variables it reads.
  struct tExpression {
    std::unique_ptr<mu::Parser> Parser;
    size_t FirstVariable = 0, EndVariable = 0;
  };
  struct tAssignment {
    tTarget Target;
    std::optional<std::string> Text; // a text value, or else Value's
    tExpression Value;
  };
  std::optional<tExpression> Condition; // none: every row
  std::vector<tAssignment> Assignments;

  tImpl(const tKVDStructureData& data, int table) : Data(data), Table(table) {}

  [[noreturn]] void Fail(const std::string& what, std::string_view text, size_t at,
                         const std::string& why) const {
    throw EMassEditRule(fmt::format("{} \"{}\", character {}: {}", what, text, at + 1, why));
  }

  tExpression Compile(const std::string& what, std::string_view text);
  std::string Rewrite(const std::string& what, std::string_view text, mu::Parser& parser);
  std::optional<tTextTest> TextTestAt(const std::string& what, std::string_view text, size_t& at);
  void AddAssignment(std::string_view assignment);

  void Read(const tExpression& expression, const tKVDTableRow& row) {
    for (size_t v = expression.FirstVariable; v < expression.EndVariable; ++v)
      Variables[v].Read(row);
  }
  bool Selects(const tKVDTableRow& row) {
    if (!Condition) return true;
    Read(*Condition, row);
    return Condition->Parser->Eval() != 0;
  }
  // The copies of a row's cells that its new values are set into, and the targets set in each.
  struct tRowCells {
    std::map<int, std::unique_ptr<tKVDField>> Copies;
    std::map<int, std::vector<const tTarget*>> Set;
  };
  void PlanRow(int r, tMassEditResult& result);
  void SetValues(int r, tRowCells& cells, tMassEditResult& result);
  // The row's line with the cells that were set.
  std::string NewLine(int r, const tRowCells& cells, tMassEditResult& result) const;
  void Refuse(int r, const tTarget& target, std::optional<std::string> value, std::string reason,
              tMassEditResult& result) const;
};

// After a reference: "==", "!=" or "~" and a text in quotes make a text test; at moves past it.
std::optional<tTextTest> tMassEditRule::tImpl::TextTestAt(const std::string& what,
                                                          std::string_view text, size_t& at) {
  size_t i = SkipBlanks(text, at);
  tTextTest test{tTextTest::tOp::Contains, {}};
  if (text.substr(i).starts_with("=="))
    test.Op = tTextTest::tOp::Equal, i += 2;
  else if (text.substr(i).starts_with("!="))
    test.Op = tTextTest::tOp::NotEqual, i += 2;
  else if (text.substr(i).starts_with("~"))
    i += 1;
  else
    return std::nullopt;
  i = SkipBlanks(text, i);
  if (i >= text.size() || text[i] != '"') return std::nullopt;
  const size_t close = text.find('"', i + 1);
  if (close == std::string_view::npos) Fail(what, text, i, "a text in quotes is not closed");
  test.Text = text.substr(i + 1, close - i - 1);
  at = close + 1;
  return test;
}

// Each reference, with the text test that follows it, becomes a variable of the parser.
std::string tMassEditRule::tImpl::Rewrite(const std::string& what, std::string_view text,
                                          mu::Parser& parser) {
  std::string rewritten;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '"')
      Fail(what, text, i,
           "a text in quotes stands after ==, != or ~ behind a column, or alone as a new value");
    if (text[i] != '[') {
      rewritten += text[i++];
      continue;
    }
    const size_t close = text.find(']', i);
    if (close == std::string_view::npos) Fail(what, text, i, "\"[\" without \"]\"");
    tVariable variable{ResolveTarget(Data, Table, text.substr(i + 1, close - i - 1)), {}};
    size_t end = close + 1;
    variable.Test = TextTestAt(what, text, end);
    if (variable.Test && variable.Target.IsNumber())
      Fail(what, text, i, variable.Target.Label + " holds numbers: compare it with a number");
    if (!variable.Test && !variable.Target.IsNumber())
      Fail(what, text, i,
           variable.Target.Label + " holds text: test it with == \"text\", != or ~ (contains)");
    Variables.push_back(std::move(variable));
    const std::string name = VariableName(Variables.size() - 1, end - i);
    parser.DefineVar(name, &Variables.back().Value);
    rewritten += name;
    i = end;
  }
  return rewritten;
}

tMassEditRule::tImpl::tExpression tMassEditRule::tImpl::Compile(const std::string& what,
                                                                std::string_view text) {
  tExpression expression{std::make_unique<mu::Parser>(), Variables.size(), 0};
  mu::Parser& parser = *expression.Parser;
  parser.DefineFun("round", Round);
  parser.DefineFun("floor", Floor);
  parser.DefineFun("ceil", Ceil);
  parser.DefineInfixOprt("!", Not);
  try {
    parser.SetExpr(Rewrite(what, text, parser));
    parser.Eval(); // muParser reads the expression at its first evaluation
  } catch (const mu::Parser::exception_type& e) {
    throw EMassEditRule(fmt::format("{} \"{}\": {}", what, text, ParserMessage(e)));
  }
  expression.EndVariable = Variables.size();
  return expression;
}

void tMassEditRule::tImpl::AddAssignment(std::string_view assignment) {
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos)
    throw EMassEditRule(fmt::format("\"{}\" is not COLUMN=VALUE", assignment));
  std::string_view name = TrimBlanks(assignment.substr(0, equals));
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  tAssignment a{ResolveTarget(Data, Table, name), {}, {}};
  const std::string what = "value of " + a.Target.Label;
  const std::string_view expression = TrimBlanks(assignment.substr(equals + 1));
  a.Text = QuotedText(expression);
  const bool wholeCell = a.Target.Element < 0;
  if (a.Text && !wholeCell && a.Target.IsNumber())
    throw EMassEditRule(fmt::format("{} \"{}\": it takes a number", what, expression));
  if (!a.Text && !a.Target.IsNumber())
    throw EMassEditRule(fmt::format("{} \"{}\": it takes a text in quotes", what, expression));
  if (!a.Text) a.Value = Compile(what, expression);
  Assignments.push_back(std::move(a));
}

tMassEditRule::tMassEditRule(const tKVDStructureData& data, int table, std::string_view condition,
                             const std::vector<std::string>& assignments)
    : Impl(std::make_unique<tImpl>(data, table)) {
  condition = TrimBlanks(condition);
  if (!condition.empty() && condition != "all")
    Impl->Condition = Impl->Compile("condition", condition);
  if (assignments.empty()) throw EMassEditRule("the rule sets no column");
  for (const std::string& assignment : assignments) Impl->AddAssignment(assignment);
}

tMassEditRule::~tMassEditRule() = default;

namespace {

// The copy of a cell a row's new values are set into.
std::unique_ptr<tKVDField> CopyOf(const tKVDField& cell) {
  auto copy = cell.Class().Create();
  copy->SetValueList(cell.ValueList());
  copy->SetCount(cell.Count());
  copy->SetText(cell.GetText());
  return copy;
}

std::optional<std::string> ValueText(const std::optional<tValue>& value) {
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return fmt::format("{}", std::get<double>(*value));
}

} // namespace

void tMassEditRule::tImpl::Refuse(int r, const tTarget& target, std::optional<std::string> value,
                                  std::string reason, tMassEditResult& result) const {
  result.Refusals.push_back({r, Data.Table(Table).RowName(r), target.Column, target.Label,
                             std::move(value), std::move(reason)});
}

void tMassEditRule::tImpl::SetValues(int r, tRowCells& cells, tMassEditResult& result) {
  const tKVDTable& table = Data.Table(Table);
  const tKVDTableRow& row = table.Row(r);
  for (const tAssignment& a : Assignments) {
    const tTarget& target = a.Target;
    std::optional<tValue> value;
    if (a.Text) value = *a.Text;
    try {
      if (!a.Text) {
        Read(a.Value, row);
        value = a.Value.Parser->Eval();
      }
      // Read once: the table's reading field, which the next read of the column reuses.
      const tKVDField& stored = row.ReadField(target.Column);
      auto& copy = cells.Copies[target.Column];
      if (!copy) copy = CopyOf(stored);
      const std::string before = TextOf(stored, target);
      if (!SetValue(*copy, target, *value)) continue;
      result.Changes.push_back(
          {r, table.RowName(r), target.Column, target.Label, before, TextOf(*copy, target)});
      cells.Set[target.Column].push_back(&target);
    } catch (EKVDTableError& e) {
      e.SetSourceTable(&table);
      e.SetColumnIndex(target.Column);
      Refuse(r, target, ValueText(value), "does not convert to " + Data.CellPlace(e).ExpectedType,
             result);
    } catch (const ERefusedValue& e) {
      Refuse(r, target, ValueText(value), e.what(), result);
    }
  }
}

std::string tMassEditRule::tImpl::NewLine(int r, const tRowCells& cells,
                                          tMassEditResult& result) const {
  const tKVDTable& table = Data.Table(Table);
  std::string line;
  for (int c = 0; c < table.ColumnCount(); ++c) {
    if (c > 0) line += '\t';
    const auto set = cells.Set.find(c);
    if (set == cells.Set.end()) {
      line += table.Row(r).CellText(c);
      continue;
    }
    // The new text read back must hold every value set, as a load of the saved file would.
    const tKVDField& copy = *cells.Copies.at(c);
    const std::string text = copy.GetText();
    const auto check = CopyOf(copy);
    check->SetText(text);
    for (const tTarget* target : set->second)
      if (TextOf(*check, *target) != TextOf(copy, *target))
        Refuse(r, *target, TextOf(copy, *target),
               fmt::format("the cell would be written \"{}\", which does not keep it", text),
               result);
    line += text;
  }
  return line;
}

void tMassEditRule::tImpl::PlanRow(int r, tMassEditResult& result) {
  tRowCells cells;
  SetValues(r, cells, result);
  if (!cells.Set.empty())
    result.Edit.AddRow(Table, r, Data.Table(Table).Row(r).Format(), NewLine(r, cells, result));
}

tMassEditResult tMassEditRule::Evaluate(const std::vector<int>* rows) const {
  const tKVDTable& table = Impl->Data.Table(Impl->Table);
  std::vector<int> all;
  if (!rows) {
    for (int r = 0; r < table.RowCount(); ++r) all.push_back(r);
    rows = &all;
  }
  tMassEditResult result;
  for (int r : *rows) {
    try {
      if (!Impl->Selects(table.Row(r))) continue;
    } catch (const ERefusedValue& e) {
      result.Refusals.push_back({r, table.RowName(r), -1, "condition", std::nullopt, e.what()});
      continue;
    }
    result.Rows.push_back(r);
    Impl->PlanRow(r, result);
  }
  if (!result.Refusals.empty()) result.Edit = tKVDEdit();
  return result;
}

std::optional<int> TableByName(const tKVDStructureData& data, std::string_view name) {
  // Keys and file names are Latin.
  auto same = [name](std::string_view other) {
    return std::ranges::equal(name, other, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (int p = TableProjectiles; p <= TableUnits; ++p)
    if (same(data.List(ListTableFiles).NameAt(p)) || same(data.TableFileName(p)) ||
        name == std::to_string(p))
      return p;
  return std::nullopt;
}

} // namespace vorkant
