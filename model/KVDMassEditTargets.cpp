// The places of a row a mass edit reads and sets: a whole cell or one element of it, each read and
// set through its field's own operations.

#include "KVDMassEditTargets.h"

#include "KVDFields.h"
#include "KVDMassEdit.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace vorkant::massedit {
namespace {

// Takes the text only when all of it is one non-negative number that fits an int: "12" gives 12,
// while "", "12a", "-3" and a number too large give none. from_chars stops at the first character
// it cannot use and still reports success, hence the comparison of end with the end of the text.
std::optional<int> NumberText(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 0)
    return std::nullopt;
  return n;
}

// A number is a position, and is tried before the captions: with 5 columns, "7" gives none even if
// some caption reads "7". Captions must match exactly, letter case included, and the first of
// equal captions wins.
std::optional<int> ColumnOf(const tKVDStructureData& data, int table, std::string_view name) {
  const int count = data.Table(table).ColumnCount();
  if (auto n = NumberText(name)) return *n < count ? n : std::nullopt;
  for (int c = 0; c < count; ++c)
    if (data.ColumnCaption(table, c) == name) return c;
  return std::nullopt;
}

std::string ColumnText(const tKVDStructureData& data, int table, int column) {
  return fmt::format("column {} \"{}\"", column, data.ColumnCaption(table, column));
}

// An entry of the column's value list by its name, or a position.
int ElementOf(const tKVDField& field, std::string_view element, bool byName,
              const std::string& column) {
  // A position gets no upper bound here, because the number of items can differ from row to row;
  // Reading turns an item missing from a cell into that row's refusal.
  if (auto n = NumberText(element)) return *n;
  const int k = byName && field.ValueList() ? field.ValueList()->IndexOfName(element) : -1;
  if (k < 0) throw EMassEditRule(fmt::format("{} has no element \"{}\"", column, element));
  return k;
}

// Sets the Kind that the functions below rely on for their static_casts, so each kind must be
// given under the test for the class it is later cast to. Names are accepted for sets and
// parameter lists; plain lists take positions.
void ResolveElement(const tKVDField& field, std::string_view element, tTarget& target,
                    const std::string& column) {
  if (field.Is(tKVDEnumSet::ClassInfo)) {
    target.Kind = tTargetKind::Member;
    target.Element = ElementOf(field, element, true, column);
    if (target.Element >= static_cast<int>(tKVDEnumItems().size()))
      throw EMassEditRule(fmt::format("{}: entry {} cannot be a member", column, element));
  } else if (field.Is(tKVDFloatList::ClassInfo)) {
    target.Kind = tTargetKind::RealItem;
    target.Element = ElementOf(field, element, field.Is(tKVDFloatParams::ClassInfo), column);
  } else if (field.Is(tKVDIntList::ClassInfo)) {
    target.Kind = tTargetKind::IntegerItem;
    target.Element = ElementOf(field, element, field.Is(tKVDIntParams::ClassInfo), column);
    const tStringList* list = field.ValueList();
    // A parameter whose entry in the value list has a list attached holds a position in that list,
    // so it is read and set by name. A parameter past the value list's end, or without an attached
    // list, stays an integer item.
    if (field.Is(tKVDUnitParams::ClassInfo) && list && target.Element < list->Count() &&
        list->ListAt(target.Element)) {
      target.Kind = tTargetKind::NamedItem;
      target.Names = list->ListAt(target.Element);
    }
  } else {
    throw EMassEditRule(fmt::format("{} has no elements", column));
  }
}

std::int32_t IntegerOf(double x) {
  // The integer fields' own rounding of reals: halves to even.
  constexpr double low = std::numeric_limits<std::int32_t>::min() - 0.5;
  // Rounding halves to even makes the two bounds differ: -2147483648.5 rounds to -2147483648,
  // which fits, while 2147483647.5 would round to 2147483648, which does not. Hence low is
  // included and high is not. The negated test in the next statement refuses NaN too, as every
  // comparison with it is false.
  constexpr double high = std::numeric_limits<std::int32_t>::max() + 0.5;
  if (!(x >= low && x < high)) throw ERefusedValue("is outside the range of a 32-bit integer");
  return RoundHalfEven(x);
}

// Returns false when the field already holds the value, so that the rule records no change for it;
// a value the target does not take raises ERefusedValue.
bool SetText(tKVDField& field, const tTarget& target, const std::string& text) {
  switch (target.Kind) {
  case tTargetKind::Text:
  case tTargetKind::Integer:
  case tTargetKind::Real:
    // Cells are joined by tabs into the row's line, so a tab inside one would shift the cells
    // after it.
    if (text.find_first_of("\t\r\n") != std::string::npos)
      throw ERefusedValue("a cell cannot hold a tab or a line break");
    if (field.GetText() == text) return false;
    field.SetText(text);
    return true;
  case tTargetKind::NamedItem: {
    auto& items = static_cast<tKVDIntList&>(field);
    // The cell stores the name's position in Names, not the name.
    const int k = target.Names->IndexOfName(text);
    if (k < 0) throw ERefusedValue("is not a name this parameter takes");
    if (items.GetItem(target.Element) == k) return false;
    items.SetItem(target.Element, k);
    return true;
  }
  default:
    throw ERefusedValue("a text where a number is needed");
  }
}

bool SetNumber(tKVDField& field, const tTarget& target, double x) {
  // Floating-point division by zero gives an infinity or NaN, which a real field would otherwise
  // be handed; NaN also differs from itself and would count as a change every time.
  if (!std::isfinite(x)) throw ERefusedValue("is not a finite number");
  switch (target.Kind) {
  case tTargetKind::Integer: {
    // Rounded before it is compared: 4.4 over a stored 4 is no change, 4.5 also gives 4, and 5.5
    // gives 6.
    const std::int32_t n = IntegerOf(x);
    if (field.IntValue() == n) return false;
    field.SetText(IntToStr(n));
    return true;
  }
  case tTargetKind::Real:
    if (field.RealValue() == x) return false;
    field.SetRealValue(x);
    return true;
  case tTargetKind::IntegerItem: {
    auto& items = static_cast<tKVDIntList&>(field);
    const std::int32_t n = IntegerOf(x);
    if (items.GetItem(target.Element) == n) return false;
    items.SetItem(target.Element, n);
    return true;
  }
  case tTargetKind::RealItem: {
    auto& items = static_cast<tKVDFloatList&>(field);
    if (items.GetRealItem(target.Element) == x) return false;
    items.SetRealItem(target.Element, x);
    return true;
  }
  case tTargetKind::Member: {
    if (x != 0 && x != 1) throw ERefusedValue("a set member is 1 (in) or 0 (out)");
    auto& set = static_cast<tKVDEnumSet&>(field);
    if (set.HasMember(target.Element) == (x == 1)) return false;
    // Changes one member in a copy of the whole set, so the others stay, including those that
    // earlier assignments of the rule set in the same cell copy.
    tKVDEnumItems members = set.Members();
    members.set(static_cast<size_t>(target.Element), x == 1);
    set.SetMembers(members);
    return true;
  }
  default:
    throw ERefusedValue("a number where a text in quotes is needed");
  }
}

// An element the cell does not have (a level beyond its count) is the row's, not the rule's, fault.
template <class Read> auto Reading(const tTarget& target, Read read) {
  // The rule catches ERefusedValue row by row, so a short cell is reported as a refusal and the
  // remaining rows are still evaluated.
  try {
    return read();
  } catch (const EListError&) {
    throw ERefusedValue(fmt::format("the cell has no element {}", target.Element));
  }
}

} // namespace

tTarget ResolveTarget(const tKVDStructureData& data, int table, std::string_view reference) {
  reference = TrimBlanks(reference);
  tTarget target;
  std::string_view element;
  // The whole reference is tried as a column first, so a caption that itself contains ":" is
  // found. Otherwise the last colon divides it: "A:B:3" means element 3 of column "A:B".
  std::optional<int> column = ColumnOf(data, table, reference);
  const size_t colon = reference.rfind(':');
  if (!column && colon != std::string_view::npos) {
    column = ColumnOf(data, table, TrimBlanks(reference.substr(0, colon)));
    element = TrimBlanks(reference.substr(colon + 1));
  }
  if (!column)
    throw EMassEditRule(fmt::format("{} has no column \"{}\"", data.TableFileName(table),
                                    reference.substr(0, colon)));
  target.Column = *column;
  target.Label = data.ColumnCaption(table, *column);
  const tKVDTable& rows = data.Table(table);
  // A field made just to ask the column's class and value list about elements; no row is read, so
  // a wrong reference fails while the rule is being built.
  const auto field = rows.Column(*column).FieldClass->Create();
  field->SetValueList(rows.Column(*column).ValueList);
  // Whole cells are matched by exact class, unlike the Is tests for elements: a class derived from
  // the integer or real field is not made a number target here.
  if (!element.empty()) {
    ResolveElement(*field, element, target, ColumnText(data, table, *column));
    target.Label += ":" + std::string(element);
  } else if (&field->Class() == &tKVDIntField::ClassInfo) {
    target.Kind = tTargetKind::Integer;
  } else if (&field->Class() == &tKVDFloatField::ClassInfo) {
    target.Kind = tTargetKind::Real;
  }
  return target;
}

double NumberOf(const tKVDField& field, const tTarget& target) {
  return Reading(target, [&]() -> double {
    switch (target.Kind) {
    case tTargetKind::Integer:
      return field.IntValue();
    case tTargetKind::Real:
      return field.RealValue();
    case tTargetKind::IntegerItem:
      return static_cast<const tKVDIntList&>(field).GetItem(target.Element);
    case tTargetKind::RealItem:
      return static_cast<const tKVDFloatList&>(field).GetRealItem(target.Element);
    case tTargetKind::Member:
      return static_cast<const tKVDEnumSet&>(field).HasMember(target.Element) ? 1 : 0;
    default:
      return 0; // a rule reads no text target as a number
    }
  });
}

// Gives the before and after texts of a change, and is also what the rule compares when it reads a
// new cell text back, so it must show any difference that matters in the target.
std::string TextOf(const tKVDField& field, const tTarget& target) {
  return Reading(target, [&]() -> std::string {
    switch (target.Kind) {
    case tTargetKind::IntegerItem:
      return IntToStr(static_cast<const tKVDIntList&>(field).GetItem(target.Element));
    case tTargetKind::RealItem:
      return static_cast<const tKVDFloatList&>(field).RealItemText(target.Element);
    case tTargetKind::NamedItem:
      return std::string(
          target.Names->NameAt(static_cast<const tKVDIntList&>(field).GetItem(target.Element)));
    case tTargetKind::Member:
      return NumberOf(field, target) == 1 ? "1" : "0";
    default:
      return field.GetText();
    }
  });
}

// The field must belong to the target's column, as its class is not checked again. The rule calls
// TextOf on the stored cell first, which refuses a missing element before the setters read it.
bool SetValue(tKVDField& field, const tTarget& target, const tValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return SetText(field, target, *text);
  return SetNumber(field, target, std::get<double>(value));
}

} // namespace vorkant::massedit
