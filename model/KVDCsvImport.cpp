// The cells that CSV files, edited in a spreadsheet, change in the tables: each file checked
// whole, every problem gathered, and the rows set only when none was found.
#include "Codec.h"
#include "CsvFile.h"
#include "KVDCsv.h"
#include "KVDStruc.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <algorithm>
#include <deque>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <unordered_map>

namespace vorkant {
namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A CSV file's records and how its cells become game text.
struct tCsvFile {
  std::string Name; // the path as Windows-1251 text, for places
  bool Utf8 = true;
  std::vector<tCsvRecord> Records;

  // EConvertError naming a character that Windows-1251 lacks.
  std::string GameText(const std::string& cell) const { return Utf8 ? Utf8ToWin1251(cell) : cell; }
};

// Spreadsheets write UTF-8, with or without its mark, or the system's code page: text that is
// not well-formed UTF-8 is taken for Windows-1251.
tCsvFile ReadCsvFile(const std::filesystem::path& path) {
  tCsvFile file;
  file.Name = PathText(path);
  const std::string bytes = ReadFileBytes(path);
  std::string_view text = bytes;
  if (text.starts_with(Utf8Bom))
    text.remove_prefix(Utf8Bom.size());
  else if (ForeignEncoding(text) == "UTF-16")
    throw EConvertError("it is UTF-16 text; save the CSV file as UTF-8");
  else
    file.Utf8 = IsUtf8(text);
  file.Records = ReadCsvRecords(text, CsvSeparatorOf(text), file.Name);
  return file;
}

// The game text of a header or name cell; a character Windows-1251 lacks becomes "?", which
// matches no caption or name.
std::string LooseText(const tCsvFile& file, const std::string& cell) {
  try {
    return file.GameText(cell);
  } catch (const EConvertError&) {
    return PathText(cell);
  }
}

std::string JoinedCells(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) line += '\t';
    line += cells[c];
  }
  return line;
}

// A row line the import sets.
struct tRowLine {
  int Row;
  std::string Line;
};

// The rows of one table that one CSV file changes, with every problem found on the way.
class tTableImport {
public:
  tTableImport(const tKVDStructureData& data, int position, const tCsvFile& file,
               std::vector<tProblem>& problems)
      : Data(data), Position(position), Table(data.Table(position)), File(file),
        Problems(problems) {}

  // Adds the rows to set to lines; changed counts the cells whose values change.
  void Plan(std::vector<tRowLine>& lines, int& changed) {
    if (!HeaderFits(File.Records.front())) return;
    const std::vector<int> rows = MatchedRows();
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k] >= 0) PlanRow(File.Records[k + 1], rows[k], lines, changed);
  }

private:
  const tKVDStructureData& Data;
  int Position;
  const tKVDTable& Table;
  const tCsvFile& File;
  std::vector<tProblem>& Problems;

  std::string TableFile() const { return Data.TableFileName(Position); }

  void Refuse(int line, std::string row, std::string text) {
    Problems.push_back(
        {tSeverity::Error, PlaceIn(File.Name, line, std::move(row)), std::move(text)});
  }

  void RefuseCell(int line, int row, int column, std::string value, const std::string& reason) {
    tProblemPlace place = PlaceIn(File.Name, line, Table.RowName(row));
    place.Column = column;
    place.Caption = Data.ColumnCaption(Position, column);
    place.Value = std::move(value);
    std::string text =
        fmt::format("row \"{}\", column {} \"{}\": ", place.Row, column, place.Caption);
    if (!place.Value.empty()) text += fmt::format("\"{}\" ", EchoedValue(place.Value));
    Problems.push_back({tSeverity::Error, std::move(place), text + reason});
  }

  // The header must give the captions of the table's columns in their order.
  bool HeaderFits(const tCsvRecord& header) {
    std::vector<std::string> expected, given;
    for (int c = 0; c < Table.ColumnCount(); ++c)
      expected.push_back(Data.ColumnCaption(Position, c));
    for (size_t c = 1; c < header.Cells.size(); ++c)
      given.push_back(LooseText(File, header.Cells[c]));
    if (given == expected) return true;
    const size_t before = Problems.size();
    // Captions the header lacks, or holds beyond the table's, by how many.
    std::map<std::string, int> surplus;
    for (const std::string& caption : expected) ++surplus[caption];
    for (const std::string& caption : given) --surplus[caption];
    for (int c = 0; c < Table.ColumnCount(); ++c)
      if (const std::string& caption = expected[static_cast<size_t>(c)]; surplus[caption] > 0) {
        --surplus[caption];
        Refuse(header.Line, {},
               fmt::format("column {} \"{}\" of {} is missing", c, caption, TableFile()));
      }
    for (const std::string& caption : given)
      if (surplus[caption] < 0) {
        ++surplus[caption];
        Refuse(header.Line, {},
               fmt::format("column \"{}\" is not a column of {}", caption, TableFile()));
      }
    if (Problems.size() == before) { // the same captions in another order
      const auto c =
          std::mismatch(given.begin(), given.end(), expected.begin()).first - given.begin();
      Refuse(header.Line, {},
             fmt::format("column {} is \"{}\" where \"{}\" stands in {}: columns cannot be moved",
                         c, given[static_cast<size_t>(c)], expected[static_cast<size_t>(c)],
                         TableFile()));
    }
    return false;
  }

  // For each record after the header, the row of its name (rows found in any order), or -1. A
  // record whose name no row bears, standing where a row no record names stands, renamed it.
  std::vector<int> MatchedRows() {
    std::unordered_map<std::string, std::deque<int>> rowsNamed;
    for (int r = 0; r < Table.RowCount(); ++r) rowsNamed[Table.RowName(r)].push_back(r);
    const size_t records = File.Records.size() - 1;
    std::vector<int> rows(records, -1);
    std::vector<bool> named(static_cast<size_t>(Table.RowCount()), false);
    for (size_t k = 0; k < records; ++k) {
      auto found = rowsNamed.find(LooseText(File, File.Records[k + 1].Cells.front()));
      if (found == rowsNamed.end() || found->second.empty()) continue;
      rows[k] = found->second.front();
      named[static_cast<size_t>(rows[k])] = true;
      found->second.pop_front();
    }
    for (size_t k = 0; k < records; ++k) {
      if (rows[k] >= 0) continue;
      const tCsvRecord& record = File.Records[k + 1];
      const std::string name = LooseText(File, record.Cells.front());
      if (k < named.size() && !named[k]) {
        named[k] = true;
        const std::string old = Table.RowName(static_cast<int>(k));
        Refuse(record.Line, old,
               fmt::format("row \"{}\" is named \"{}\" here: rows cannot be renamed", old, name));
      } else {
        Refuse(record.Line, name,
               fmt::format("row \"{}\" is not in {}: rows cannot be added", name, TableFile()));
      }
    }
    for (int r = 0; r < Table.RowCount(); ++r)
      if (!named[static_cast<size_t>(r)])
        Refuse(0, Table.RowName(r),
               fmt::format("row \"{}\" of {} is missing: rows cannot be removed", Table.RowName(r),
                           TableFile()));
    return rows;
  }

  void PlanRow(const tCsvRecord& record, int row, std::vector<tRowLine>& lines, int& changed) {
    const tKVDTableRow& current = Table.Row(row);
    const int columns = Table.ColumnCount();
    if (record.Cells.size() != static_cast<size_t>(columns) + 1)
      return Refuse(record.Line, Table.RowName(row),
                    fmt::format("row \"{}\" has {} cells where the header has {}",
                                Table.RowName(row), record.Cells.size(), columns + 1));
    std::vector<std::string> cells;
    std::vector<int> touched;
    if (!ReadCells(record, row, cells, touched) || touched.empty()) return;
    tKVDTableRow candidate(Table);
    std::vector<EKVDTableError> failures;
    candidate.Parse(JoinedCells(cells), &failures);
    for (EKVDTableError& failure : failures) RefuseConversion(record, row, failure);
    if (!failures.empty()) return;
    int changedHere = 0;
    for (int c : touched) {
      const std::string value = candidate.Field(c).ValueText();
      const bool differs = value != current.Field(c).ValueText();
      cells[static_cast<size_t>(c)] = differs ? value : std::string(current.CellText(c));
      changedHere += differs;
    }
    if (changedHere == 0) return;
    const std::string name = Table.RowNameOf(
        row, [&](int c) -> std::string_view { return cells[static_cast<size_t>(c)]; });
    if (name != Table.RowName(row))
      return Refuse(record.Line, Table.RowName(row),
                    fmt::format("row \"{}\" would be renamed \"{}\": rows cannot be renamed",
                                Table.RowName(row), name));
    lines.push_back({row, JoinedCells(cells)});
    changed += changedHere;
  }

  // The game texts of the record's cells into cells; touched gets the columns whose texts
  // differ from the row's. False when a cell was refused.
  bool ReadCells(const tCsvRecord& record, int row, std::vector<std::string>& cells,
                 std::vector<int>& touched) {
    const tKVDTableRow& current = Table.Row(row);
    const int last = Table.ColumnCount() - 1;
    bool taken = true;
    for (int c = 0; c <= last; ++c) {
      const std::string& cell = record.Cells[static_cast<size_t>(c) + 1];
      const std::string_view text = current.CellText(c);
      cells.emplace_back(text);
      try {
        std::string game = File.GameText(cell);
        if (game == text) continue;
        if (c < last && game.find('\t') != std::string::npos) {
          RefuseCell(record.Line, row, c, game, "holds a tab: only the last column may");
          taken = false;
          continue;
        }
        cells.back() = std::move(game);
        touched.push_back(c);
      } catch (const EConvertError& e) {
        RefuseCell(record.Line, row, c, {}, e.what());
        taken = false;
      }
    }
    return taken;
  }

  void RefuseConversion(const tCsvRecord& record, int row, EKVDTableError& failure) {
    failure.SetSourceTable(&Table);
    failure.SetRow(row, Table.RowName(row));
    failure.SetFileName(File.Name);
    tProblemPlace place = Data.CellPlace(failure);
    place.Line = record.Line;
    place.LineColumn = 1;
    std::string text = CellProblemText(failure, place);
    Problems.push_back({tSeverity::Error, std::move(place), std::move(text)});
  }
};

std::string MarkerList(const tKVDStructureData& data) {
  return fmt::format("{}, {} or {}", data.Table(0).HeaderMarker(), data.Table(1).HeaderMarker(),
                     data.Table(2).HeaderMarker());
}

tProblem FileProblem(const std::filesystem::path& path, int line, std::string text) {
  return {tSeverity::Error, PlaceIn(PathText(path), line), std::move(text)};
}

// What all the files change, and every problem found in them.
struct tImportPlan {
  std::vector<tRowLine> Lines[3];
  std::string Sources[3]; // the file each table is imported from
  std::vector<tProblem> Problems;
  int Changed = 0;
};

std::optional<tCsvFile> ReadOrRefuse(const std::filesystem::path& path, tImportPlan& plan) {
  try {
    return ReadCsvFile(path);
  } catch (const ELineError& e) {
    plan.Problems.push_back(FileProblem(path, e.Line(), e.Reason()));
  } catch (const EConvertError& e) {
    plan.Problems.push_back(FileProblem(path, 0, e.what()));
  } catch (const EInOutError& e) {
    plan.Problems.push_back(FileProblem(path, 0, e.Reason()));
  }
  return std::nullopt;
}

// The table the header's first cell names, not imported from another file yet; -1, with the
// problem, for none.
int TableOfFile(const tKVDStructureData& data, const tCsvFile& file,
                const std::filesystem::path& path, tImportPlan& plan) {
  const std::string marker = file.Records.empty() ? "" : LooseText(file, file.Records[0].Cells[0]);
  for (int position = 0; position < 3; ++position) {
    if (data.Table(position).HeaderMarker() != marker) continue;
    if (plan.Sources[position].empty()) return position;
    plan.Problems.push_back(
        FileProblem(path, 0,
                    fmt::format("{} is imported from {} already", data.TableFileName(position),
                                plan.Sources[position])));
    return -1;
  }
  plan.Problems.push_back(
      FileProblem(path, file.Records.empty() ? 0 : file.Records[0].Line,
                  fmt::format("the header begins with \"{}\", which names no table: a table's "
                              "CSV file begins with {}",
                              EchoedValue(marker), MarkerList(data))));
  return -1;
}

void PlanFile(const tKVDStructureData& data, const std::filesystem::path& path, tImportPlan& plan) {
  const std::optional<tCsvFile> file = ReadOrRefuse(path, plan);
  if (!file) return;
  const int position = TableOfFile(data, *file, path, plan);
  if (position < 0) return;
  plan.Sources[position] = file->Name;
  const auto first = static_cast<std::ptrdiff_t>(plan.Problems.size());
  tTableImport(data, position, *file, plan.Problems).Plan(plan.Lines[position], plan.Changed);
  // In the order of the file's lines, what concerns it whole first.
  std::stable_sort(
      plan.Problems.begin() + first, plan.Problems.end(),
      [](const tProblem& a, const tProblem& b) { return a.Place.Line < b.Place.Line; });
}

} // namespace

int ImportCsv(tKVDStructureData& data, const std::vector<std::filesystem::path>& files,
              tKVDContents* before) {
  tImportPlan plan;
  for (const std::filesystem::path& path : files) PlanFile(data, path, plan);
  if (!plan.Problems.empty()) throw ECsvImportRefused(std::move(plan.Problems));
  const std::vector<std::string> aliases = data.TableNameAliases();
  try {
    tKVDContents contents = data.AllOrNothing([&] {
      for (int position = 0; position < 3; ++position)
        for (const tRowLine& line : plan.Lines[position])
          data.Table(position).Row(line.Row).Parse(line.Line);
      data.CheckTablesReload(aliases);
    });
    if (before) *before = std::move(contents);
  } catch (const EConvertError& e) {
    throw ECsvImportRefused({FileProblem(files.front(), 0, e.what())});
  }
  return plan.Changed;
}

} // namespace vorkant
