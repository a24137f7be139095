// The places of problems and every text made from them: the editor's fixed message for a cell
// that does not convert and the lines of a diagnosis.
#include "KVDDiagnosis.h"
#include "KVDStruc.h"
#include "TextHelpers.h"

#include <algorithm>
#include <fmt/format.h>

namespace vorkant {

// Turns the error's column index into a caption and an expected type through the field list of its
// table's kind. ConversionMessage builds on this place, and CellProblemText expects one made here.
tProblemPlace tKVDStructureData::CellPlace(const EKVDTableError& error) const {
  // Indexed by the table's Kind(), so the order must follow those values; an error without a
  // source table is looked up as KindNamedRows.
  static constexpr int FieldLists[3] = {ListProjectileFields, ListUnitFields, ListBuildingFields};
  const tKVDTable* table = error.SourceTable();
  const tStringList& fields = List(FieldLists[table ? table->Kind() : KindNamedRows]);
  const int column = error.ColumnIndex();
  // A column outside the list gives an empty entry instead of an access out of range, and so an
  // empty caption.
  const std::string_view definitionEntry =
      column >= 0 && column < fields.Count() ? fields.Item(column) : std::string_view();
  std::string_view definition = DelimitedField(definitionEntry, 2, '=');
  tProblemPlace place = PlaceIn(error.FileName(), error.LineNumber(), error.RowName());
  place.LineColumn = error.LineColumn();
  place.Column = column;
  place.Caption = DelimitedField(definitionEntry, 1, '=');
  place.Value = error.ValueText();
  // A definition is a type name, optionally with a list name in parentheses. For the entry
  // "A=B(C)" the caption is "A" and the type "B"; the definition has size 4 and paren is 1, so the
  // list name takes 4 - 1 - 2 = 1 character, "C", without the closing parenthesis.
  size_t paren = definition.find('(');
  if (paren != std::string_view::npos) {
    std::string_view typeName = definition.substr(0, paren);
    std::string_view listName = definition.substr(paren + 1, definition.size() - paren - 2);
    place.ExpectedType =
        List(ListFieldTypes).ValueOf(typeName) + " (" + List(ListMaster).ValueOf(listName) + ")";
  } else {
    place.ExpectedType = List(ListFieldTypes).ValueOf(definition);
  }
  return place;
}

std::string tKVDStructureData::ConversionMessage(const EKVDTableError& error) const {
  const tProblemPlace place = CellPlace(error);
  // Spelled as Windows-1251 bytes, so that the message does not depend on the encoding of the
  // source file.
  return fmt::format("\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE5\xEE\xE1\xF0\xE0\xE7\xEE\xE2\xE0\xED"
                     "\xE8\xFF \xE4\xE0\xED\xED\xFB\xF5 \xE8\xE3\xF0\xFB\r\n"
                     " \xD4\xE0\xE9\xEB: {}\r\n"
                     " C\xF2\xF0\xEE\xEA\xE0: {}\r\n"
                     " \xCF\xEE\xEB\xE5: {}\r\n"
                     " \xD2\xE8\xEF: {}\r\n"
                     " \xC7\xED\xE0\xF7\xE5\xED\xE8\xE5: {}",
                     place.File, place.Row, place.Caption, place.ExpectedType,
                     EchoedValue(place.Value));
}

std::string CellProblemText(const EKVDTableError& error, const tProblemPlace& place) {
  // A missing cell has no value to quote, so it gets its own wording. The column printed is the
  // zero-based index.
  if (error.Reason() == EKVDTableError::ReasonMissingCell)
    return fmt::format("row \"{}\" has no cell for column {} \"{}\"", place.Row, place.Column,
                       place.Caption);
  return fmt::format("row \"{}\", column {} \"{}\": \"{}\" does not convert to {}", place.Row,
                     place.Column, place.Caption, EchoedValue(place.Value), place.ExpectedType);
}

std::string_view SeverityName(tSeverity severity) {
  return severity == tSeverity::Error ? "error" : "warning";
}

std::string ProblemLine(const tProblem& problem) {
  const tProblemPlace& place = problem.Place;
  // Without a positive line number the column is dropped too, even when LineColumn is set.
  if (place.Line <= 0)
    return fmt::format("{}: {}: {}", place.File, SeverityName(problem.Severity), problem.Text);
  return fmt::format("{}:{}:{}: {}: {}", place.File, place.Line, std::max(place.LineColumn, 1),
                     SeverityName(problem.Severity), problem.Text);
}

int CountOf(const std::vector<tProblem>& problems, tSeverity severity) {
  return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                        [&](const tProblem& p) { return p.Severity == severity; }));
}

std::string ProblemSummary(const std::vector<tProblem>& problems) {
  // Only a count of 1 stays singular: one error and no warnings give "1 error, 0 warnings".
  auto counted = [](int n, std::string_view what) {
    return fmt::format("{} {}{}", n, what, n == 1 ? "" : "s");
  };
  return counted(CountOf(problems, tSeverity::Error), "error") + ", " +
         counted(CountOf(problems, tSeverity::Warning), "warning");
}

} // namespace vorkant
