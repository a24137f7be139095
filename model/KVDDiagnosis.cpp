// The diagnosis of a data folder: the load's own readers, told to go on past problems, and the
// checks of what loaded that a save, a patch or the editor depends on.
#include "KVDDiagnosis.h"

#include "Codec.h"
#include "KVDStruc.h"
#include "TextHelpers.h"
#include "UnitColumns.h"

#include <algorithm>
#include <bitset>
#include <fmt/format.h>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

namespace vorkant {
namespace {

// The text of a failure without the file name the load's message begins with.
std::string WithoutFilePrefix(std::string_view text, std::string_view file) {
  if (!file.empty() && text.starts_with(file)) {
    std::string_view rest = text.substr(file.size());
    if (rest.starts_with(": ") || rest.starts_with(", ")) return std::string(rest.substr(2));
  }
  return std::string(text);
}

// Gathers the problems, from the load's threads too, and turns each failure into a problem.
class tCollector {
public:
  explicit tCollector(const tKVDStructureData& data) : Data(data) {}

  tProblemReport Report() {
    return [this](const std::exception& failure, tSeverity severity,
                  const std::filesystem::path& file) { Add(failure, severity, file); };
  }

  void Add(const std::exception& failure, tSeverity severity, const std::filesystem::path& file) {
    tProblem problem = ProblemOf(failure, file);
    problem.Severity = severity;
    Add(std::move(problem));
  }

  void Add(tProblem problem) {
    const std::lock_guard lock(Guard);
    Problems.push_back(std::move(problem));
  }

  bool HasErrors() {
    const std::lock_guard lock(Guard);
    return std::any_of(Problems.begin(), Problems.end(),
                       [](const tProblem& p) { return p.Severity == tSeverity::Error; });
  }

  // Files the start-position file named in place of the structure description's.
  void SetStartPositionFiles(std::set<std::filesystem::path> files, std::string startPositions) {
    NamedByStartPositions = std::move(files);
    StartPositionName = std::move(startPositions);
  }

  std::vector<tProblem> Sorted() && {
    auto key = [](const tProblem& p) {
      return std::tie(p.Place.File, p.Place.Line, p.Place.LineColumn);
    };
    std::stable_sort(Problems.begin(), Problems.end(),
                     [&](const tProblem& a, const tProblem& b) { return key(a) < key(b); });
    // The pre-scans and the tables read the same file: a file that fails fails both. Problems
    // given twice stand among those of their place.
    size_t kept = 0, placeBegins = 0;
    for (tProblem& problem : Problems) {
      if (kept > 0 && key(Problems[kept - 1]) != key(problem)) placeBegins = kept;
      const auto place = Problems.begin() + static_cast<std::ptrdiff_t>(placeBegins);
      const auto end = Problems.begin() + static_cast<std::ptrdiff_t>(kept);
      if (std::any_of(place, end, [&](const tProblem& p) { return p.Text == problem.Text; }))
        continue;
      if (&Problems[kept] != &problem) Problems[kept] = std::move(problem);
      ++kept;
    }
    Problems.resize(kept);
    return std::move(Problems);
  }

private:
  const tKVDStructureData& Data;
  std::mutex Guard;
  std::vector<tProblem> Problems;
  std::set<std::filesystem::path> NamedByStartPositions;
  std::string StartPositionName;

  tProblem ProblemOf(const std::exception& failure, const std::filesystem::path& file) const {
    tProblem problem{tSeverity::Error, {}, {}};
    if (const auto* cell = dynamic_cast<const EKVDTableError*>(&failure)) {
      problem.Place = Data.CellPlace(*cell);
      problem.Text = CellProblemText(*cell, problem.Place);
    } else if (const auto* line = dynamic_cast<const ELineError*>(&failure)) {
      problem.Place.File = line->File();
      problem.Place.Line = line->Line();
      problem.Text = line->Reason();
    } else if (const auto* io = dynamic_cast<const EInOutError*>(&failure)) {
      problem.Place.File = PathText(io->Path());
      problem.Text = MissingFileText(io->Path());
      if (problem.Text.empty()) problem.Text = io->Reason();
    } else {
      problem.Place.File = PathText(file);
      problem.Text = WithoutFilePrefix(failure.what(), problem.Place.File);
    }
    return problem;
  }

  // Empty when the file is there.
  std::string MissingFileText(const std::filesystem::path& path) const {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return {};
    if (NamedByStartPositions.contains(path))
      return fmt::format("the file is missing; the start-position file \"{}\" names it",
                         StartPositionName);
    return "the file is missing; the structure description names it";
  }
};

// The table and string files a start-position scan names in place of the description's.
std::set<std::filesystem::path> FilesRenamedBy(const tKVDStructureData& data,
                                               const std::vector<std::string>& before,
                                               const std::filesystem::path& folder) {
  std::set<std::filesystem::path> renamed;
  for (int position = 0; position < 3; ++position)
    if (data.TableFileName(position) != before[static_cast<size_t>(position)])
      renamed.insert(data.TableFilePath(folder, position));
  for (int i = 0; i < data.StringFileCount(); ++i)
    if (data.StringFileName(i) != before[static_cast<size_t>(3 + i)])
      renamed.insert(data.StringFilePath(folder, i));
  return renamed;
}

std::vector<std::string> DataFileNames(const tKVDStructureData& data) {
  std::vector<std::string> names;
  for (int position = 0; position < 3; ++position) names.push_back(data.TableFileName(position));
  for (int i = 0; i < data.StringFileCount(); ++i) names.push_back(data.StringFileName(i));
  return names;
}

void ScanStartPositions(tKVDStructureData& data, const tDiagnosisRequest& request,
                        tCollector& problems) {
  const std::vector<std::string> before = DataFileNames(data);
  std::filesystem::path path;
  try {
    path = data.StartPositionPath(request.DataFolder, request.StartPositions);
    data.ScanStartPositions(path);
  } catch (const std::exception& e) {
    problems.Add(e, tSeverity::Error, path.empty() ? request.DataFolder : path);
    return;
  }
  problems.SetStartPositionFiles(FilesRenamedBy(data, before, request.DataFolder),
                                 request.StartPositions);
}

// The lines of a table's rows, counted once when first asked for: most tables have no problem.
class tRowLines {
public:
  explicit tRowLines(const tKVDTable& table) : Table(table) {}
  int operator()(int row) {
    if (Lines.empty()) Lines = Table.RowLineNumbers();
    return Lines[static_cast<size_t>(row)];
  }

private:
  const tKVDTable& Table;
  std::vector<int> Lines;
};

// Rows are found by their names; a name given twice, or alike but for letter case, finds the
// first row only, and the load refuses it.
void CheckRowNames(const tKVDStructureData& data, const std::filesystem::path& folder,
                   tCollector& problems) {
  for (int position = 0; position < 3; ++position) {
    const tKVDTable& table = data.Table(position);
    tRowLines lineOf(table);
    for (auto [row, first] : table.ShadowedRows()) {
      const std::string name = table.RowName(row), firstName = table.RowName(first);
      problems.Add({tSeverity::Error,
                    PlaceIn(PathText(data.TableFilePath(folder, position)), lineOf(row), name),
                    name == firstName
                        ? fmt::format("row name \"{}\" is given twice (first on line {}); rows "
                                      "are found by name",
                                      name, lineOf(first))
                        : fmt::format("row name \"{}\" differs from \"{}\" (line {}) only in "
                                      "letter case; rows are found by name",
                                      name, firstName, lineOf(first))});
    }
  }
}

constexpr tUnitText UnitTexts[] = {tUnitText::Singular, tUnitText::Plural, tUnitText::Description};

// Which of UnitTexts each unit key has a string for.
using tUnitTextsFound = std::unordered_map<std::string_view, std::bitset<std::size(UnitTexts)>>;

// A string of a unit's text whose unit is not in the table.
struct tStrayUnitText {
  int File;
  std::string_view Name, Unit;
};

// Marks in found the texts that each unit has, walking the names of each text's string file
// once: the files' own lookup compares by collation, too slow for every unit of a large table.
// Answers the strings whose unit is missing, text by text in file order.
std::vector<tStrayUnitText> MarkUnitTexts(const tKVDStructureData& data, tUnitTextsFound& found) {
  std::vector<tStrayUnitText> strays;
  for (size_t t = 0; t < std::size(UnitTexts); ++t) {
    const int file = UnitTextFile(UnitTexts[t]);
    if (file >= data.StringFileCount()) continue;
    const std::string suffix = UnitTextKey("", UnitTexts[t]);
    const tStringList& entries = data.StringFile(file).Entries();
    for (int e = 0; e < entries.Count(); ++e) {
      const std::string_view name = entries.NameAt(e);
      if (!name.ends_with(suffix)) continue;
      const std::string_view unit = name.substr(0, name.size() - suffix.size());
      if (const auto known = found.find(unit); known != found.end())
        known->second.set(t);
      else if (!entries.ListAt(e))
        strays.push_back({file, name, unit});
    }
  }
  return strays;
}

// The texts a unit of that key lacks, named with their files, one after another; empty when it
// has them all.
std::string MissingUnitTexts(const tKVDStructureData& data, std::string_view key,
                             const std::bitset<std::size(UnitTexts)>& has) {
  std::string missing;
  for (size_t t = 0; t < std::size(UnitTexts); ++t) {
    const int file = UnitTextFile(UnitTexts[t]);
    if (file >= data.StringFileCount() || has.test(t)) continue;
    missing += fmt::format("{}\"{}\" in {}", missing.empty() ? "" : ", ",
                           UnitTextKey(key, UnitTexts[t]), data.StringFileName(file));
  }
  return missing;
}

// The editor shows each unit's names and description from the string files; a string whose
// unit is gone is shown nowhere.
void CheckUnitTexts(const tKVDStructureData& data, const std::filesystem::path& folder,
                    tCollector& problems) {
  const tKVDTable& units = data.Table(TableUnits);
  // The rows' own cells: nothing changes the data while it is diagnosed.
  tUnitTextsFound found;
  found.reserve(static_cast<size_t>(units.RowCount()));
  for (int r = 0; r < units.RowCount(); ++r)
    found.try_emplace(units.Row(r).CellText(ColumnUnitKey));
  const std::vector<tStrayUnitText> strays = MarkUnitTexts(data, found);
  const std::string unitFile = PathText(data.TableFilePath(folder, TableUnits));
  tRowLines lineOf(units);
  for (int r = 0; r < units.RowCount(); ++r) {
    const std::string_view key = units.Row(r).CellText(ColumnUnitKey);
    // One problem per unit, naming every text it lacks.
    const std::string missing = MissingUnitTexts(data, key, found.at(key));
    if (!missing.empty())
      problems.Add({tSeverity::Warning, PlaceIn(unitFile, lineOf(r), std::string(key)),
                    fmt::format("unit \"{}\" has no string {}", key, missing)});
  }
  for (const tStrayUnitText& stray : strays)
    problems.Add(
        {tSeverity::Warning,
         PlaceIn(PathText(data.StringFilePath(folder, stray.File)), 0, std::string(stray.Name)),
         fmt::format("string \"{}\" belongs to no unit: there is no unit \"{}\"", stray.Name,
                     stray.Unit)});
}

// What make-patch refuses to carry once it changed: a name that a patch's keys cannot hold, and
// a cell that is the unchanged mark of patches alone.
void CheckPatchableTexts(const tKVDStructureData& data, const std::filesystem::path& folder,
                         tCollector& problems) {
  const std::string_view uncarried = "a patch cannot carry a change of it";
  for (int position = 0; position < 3; ++position) {
    const tKVDTable& table = data.Table(position);
    const std::string file = PathText(data.TableFilePath(folder, position));
    tRowLines lineOf(table);
    for (int r = 0; r < table.RowCount(); ++r) {
      const std::string name = table.RowName(r);
      std::string_view problem =
          table.Kind() == KindFixedRows ? std::string_view() : PatchKeyProblem(name);
      if (!problem.empty())
        problems.Add({tSeverity::Warning, PlaceIn(file, lineOf(r), name),
                      fmt::format("row name \"{}\" {}: {}", name, problem, uncarried)});
      if (table.Row(r).Format().find(UnchangedMarker) == std::string::npos) continue;
      for (int c = 0; c < table.ColumnCount(); ++c) {
        if (table.Row(r).CellText(c) != UnchangedMarker) continue;
        tProblemPlace place = PlaceIn(file, lineOf(r), name);
        place.Column = c;
        place.Value = std::string(UnchangedMarker);
        problems.Add({tSeverity::Warning, place,
                      fmt::format("row \"{}\", column {}: the text \"{}\" is the unchanged "
                                  "mark of patches; {}",
                                  name, c, UnchangedMarker, uncarried)});
      }
    }
  }
  for (int i = 0; i < data.StringFileCount(); ++i) {
    const tStringList& entries = data.StringFile(i).Entries();
    for (int e = 0; e < entries.Count(); ++e) {
      const bool subList = entries.ListAt(e) != nullptr;
      const std::string_view problem = PatchEntryProblem(entries.NameAt(e), subList);
      if (problem.empty()) continue;
      problems.Add(
          {tSeverity::Warning,
           PlaceIn(PathText(data.StringFilePath(folder, i)), 0, std::string(entries.NameAt(e))),
           fmt::format("{} \"{}\" {}: {}", subList ? "sub-list" : "string", entries.NameAt(e),
                       problem, uncarried)});
    }
  }
}

// A patch is applied as the editor applies it: what it names that the data lacks is skipped
// (a warning), a value that does not convert refuses the whole patch (an error).
void CheckPatch(tKVDStructureData& data, const std::filesystem::path& patch, tCollector& problems) {
  std::error_code ec;
  if (!std::filesystem::exists(patch, ec)) {
    problems.Add(EInOutError(patch, "No such file"), tSeverity::Error, patch);
    return;
  }
  tPatchWarnings warnings;
  try {
    data.LoadPatch(patch, &warnings);
  } catch (const std::exception& e) {
    problems.Add(e, tSeverity::Error, patch);
  }
  for (const std::string& warning : warnings)
    problems.Add(EConvertError(warning), tSeverity::Warning, patch);
}

// The checks of what a data set holds, whether just read or edited since.
void CheckContents(const tKVDStructureData& data, const std::filesystem::path& folder,
                   tCollector& problems) {
  CheckRowNames(data, folder, problems);
  CheckUnitTexts(data, folder, problems);
  CheckPatchableTexts(data, folder, problems);
}

} // namespace

std::vector<tProblem> DiagnoseLoadedData(const tKVDStructureData& data,
                                         const std::filesystem::path& folder) {
  tCollector problems(data);
  CheckContents(data, folder, problems);
  return std::move(problems).Sorted();
}

std::vector<tProblem> DiagnoseDataFolder(tKVDStructureData& data,
                                         const tDiagnosisRequest& request) {
  tCollector problems(data);
  if (!request.StartPositions.empty()) ScanStartPositions(data, request, problems);
  data.DiagnoseDirectory(request.DataFolder, problems.Report());
  CheckContents(data, request.DataFolder, problems);
  // A patch onto data that does not load would meet those errors again.
  const bool loads = !problems.HasErrors();
  for (const std::filesystem::path& patch : request.Patches) {
    if (loads)
      CheckPatch(data, patch, problems);
    else
      problems.Add({tSeverity::Warning, PlaceIn(PathText(patch)),
                    "the patch is not tried: the data set has errors"});
  }
  return std::move(problems).Sorted();
}

} // namespace vorkant
