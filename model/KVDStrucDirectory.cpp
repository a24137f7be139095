// Loading and saving a whole data folder, with the two pre-scans that name the rows.
#include "Codec.h"
#include "Collation.h"
#include "DataFolderLock.h"
#include "DataPaths.h"
#include "KVDNumbers.h"
#include "KVDStruc.h"
#include "MadeAside.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <fmt/format.h>
#include <future>
#include <map>

namespace vorkant {
namespace {

// The outermost folder of path that is not there yet; empty when path is there.
std::filesystem::path FirstMissingFolder(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path missing;
  for (std::filesystem::path at = std::filesystem::absolute(path, ec);
       !at.empty() && !std::filesystem::exists(std::filesystem::symlink_status(at, ec));
       at = at.parent_path()) {
    missing = at;
    if (at == at.parent_path()) break;
  }
  return missing;
}

// Creates the folder with its missing parents; the outermost one it made is added to made.
void CreateFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& made) {
  std::filesystem::path outermost = FirstMissingFolder(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!outermost.empty() && std::filesystem::is_directory(outermost))
    made.push_back(std::move(outermost));
  if (ec || !std::filesystem::is_directory(folder))
    throw EConvertError(fmt::format("{}: cannot create the folder: {}", PathText(folder),
                                    ec ? ec.message() : "a file is in the way"));
}

// The bytes of each row of a table file, its line ends included; none when the bytes hold no
// table under that header.
std::vector<std::string_view> RowBytes(std::string_view file, std::string_view header) {
  std::vector<std::string_view> rows;
  try {
    tTableLineReader lines(tTextReader::FromContent(std::string(file)), header, {});
    for (std::string line; lines.NextRow(line);)
      rows.push_back(file.substr(lines.RowBegin(), lines.RowEnd() - lines.RowBegin()));
  } catch (const EConvertError&) {
    rows.clear();
  }
  return rows;
}

// The rows of one version of a table file whose bytes the other lacks, added or gone; a changed
// row is counted once.
int ChangedRows(std::string_view before, std::string_view after, std::string_view header) {
  return DifferingTexts(RowBytes(before, header), RowBytes(after, header));
}

// Removes the folder and the folders in it while they hold nothing else; never a file.
void RemoveEmptyFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    RemoveEmptyFolders(entry.path());
  std::filesystem::remove(folder, ec); // fails, as it should, while anything is left in it
}

} // namespace

std::string tKVDStructureData::TableFileName(int position) const {
  return std::string(TrimBlanks(List(ListTableFiles).ValueAt(position)));
}

std::string tKVDStructureData::StringFileName(int position) const {
  return std::string(TrimBlanks(List(ListStringFiles).ValueAt(position)));
}

// The folder of a file list, and a file in it, relative to a data folder. A value that would
// leave the data folder is refused naming the structure description: the names a scan sets are
// checked as it reads them, so every other one comes from the description.
std::filesystem::path tKVDStructureData::RelativeDataPath(const tStringList& fileList,
                                                          const std::string* name) const {
  try {
    std::filesystem::path folder = AppendFolderValue({}, DirectoryOf(fileList));
    return name ? folder / PlainFileName(*name) : folder;
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}: {}", PathText(StructureFile), e.what()));
  }
}

std::filesystem::path tKVDStructureData::FolderPath(const std::filesystem::path& dataFolder,
                                                    const tStringList& fileList) const {
  return ResolveCaseFree(dataFolder, RelativeDataPath(fileList, nullptr));
}

std::filesystem::path tKVDStructureData::DataFilePath(const std::filesystem::path& dataFolder,
                                                      const tStringList& fileList,
                                                      const std::string& name) const {
  return ResolveCaseFree(dataFolder, RelativeDataPath(fileList, &name));
}

std::filesystem::path tKVDStructureData::TableFilePath(const std::filesystem::path& dataFolder,
                                                       int position) const {
  return DataFilePath(dataFolder, List(ListTableFiles), TableFileName(position));
}

std::filesystem::path tKVDStructureData::StringFilePath(const std::filesystem::path& dataFolder,
                                                        int position) const {
  return DataFilePath(dataFolder, List(ListStringFiles), StringFileName(position));
}

std::vector<std::filesystem::path>
tKVDStructureData::StringFilePaths(const std::filesystem::path& dataFolder) const {
  std::vector<std::filesystem::path> paths;
  for (int i = 0; i < StringFileCount(); ++i) paths.push_back(StringFilePath(dataFolder, i));
  return paths;
}

std::vector<std::string> tKVDStructureData::DataFileNames(int fileList) const {
  const tStringList& list = List(fileList);
  std::vector<std::string> names;
  for (int i = 0; i < (fileList == ListTableFiles ? 3 : list.Count()); ++i)
    names.emplace_back(TrimBlanks(list.ValueAt(i)));
  return names;
}

std::string tKVDStructureData::SharedDataFile(const std::vector<std::string>& tableNames,
                                              const std::vector<std::string>& stringNames) const {
  struct Slot {
    const char* Kind;
    int FileList;
    const std::vector<std::string>& Names;
  };
  const Slot slots[] = {{"table", ListTableFiles, tableNames},
                        {"string file", ListStringFiles, stringNames}};
  // Folders may differ in letter case only, and the file is then found case-free.
  std::map<std::string, std::string> seen; // upper-cased path -> the entry naming it
  for (const Slot& slot : slots)
    for (size_t i = 0; i < slot.Names.size(); ++i) {
      const std::filesystem::path path = RelativeDataPath(List(slot.FileList), &slot.Names[i]);
      std::string entry =
          fmt::format("the {} \"{}\"", slot.Kind, List(slot.FileList).NameAt(static_cast<int>(i)));
      auto [found, added] = seen.emplace(UpperCaseText(path.generic_string()), entry);
      if (!added)
        return fmt::format("{} and {} are both the file \"{}\"; saving would lose one of them",
                           found->second, entry, slot.Names[i]);
    }
  return {};
}

// The lists a folder load rewrites: the pre-scans' names and the display names.
constexpr int ListsAFolderSets[] = {ListUnitNames, ListBuildingLevels, ListBuildingNames,
                                    ListFactions, ListRegions};

std::vector<tStringList> tKVDStructureData::ListsSetByAFolder() const {
  std::vector<tStringList> saved(std::size(ListsAFolderSets));
  for (size_t i = 0; i < saved.size(); ++i) saved[i].CopyFrom(List(ListsAFolderSets[i]));
  return saved;
}

void tKVDStructureData::RestoreListsSetByAFolder(const std::vector<tStringList>& saved) {
  for (size_t i = 0; i < saved.size(); ++i) List(ListsAFolderSets[i]).CopyFrom(saved[i]);
}

namespace {

// Runs one step of a load. Without report its failure ends the load; with report it is reported
// as an error found in file, and the load goes on.
bool Attempt(const tProblemReport* report, const std::filesystem::path& file,
             const std::function<void()>& step) {
  if (!report) {
    step();
    return true;
  }
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    (*report)(e, tSeverity::Error, file);
    return false;
  }
}

} // namespace

void tKVDStructureData::LoadDirectory(const std::filesystem::path& dataFolder) {
  ReadDirectory(dataFolder, nullptr);
}

void tKVDStructureData::DiagnoseDirectory(const std::filesystem::path& dataFolder,
                                          const tProblemReport& report) {
  ReadDirectory(dataFolder, &report);
}

void tKVDStructureData::ReadDirectory(const std::filesystem::path& dataFolder,
                                      const tProblemReport* report) {
  // The folder is read aside and takes the data's place only once all of it was read, so a
  // load that fails leaves the data set as it was.
  const std::vector<tStringList> savedLists = ListsSetByAFolder();
  tKVDContents read;
  // A folder that nobody saves into (a read-only game folder) is read without a lock.
  Attempt(report, dataFolder, [&] {
    if (!HasInterruptedSave(dataFolder)) return;
    tDataFolderLock lock(dataFolder);
    CompleteInterruptedSave(dataFolder);
  });
  try {
    // The string files need nothing the tables read: they are read on a second core. A failure
    // of the tables is still the one reported first, as the tables come first in a load.
    auto stringFiles = std::async(std::launch::async, [this, &dataFolder, report] {
      return ReadStringFiles(dataFolder, report);
    });
    // The cells of the tables are read against the names the pre-scans find.
    // Each table file is read once: its table loads from what its pre-scan read.
    std::optional<tTextReader> scanned[3];
    const std::filesystem::path units = TableFilePath(dataFolder, TableUnits);
    Attempt(report, units, [&] { scanned[TableUnits] = ReadUnitNames(units); });
    const std::filesystem::path buildings = TableFilePath(dataFolder, TableBuildings);
    Attempt(report, buildings, [&] { scanned[TableBuildings] = ReadBuildingLevels(buildings); });
    for (int position = 0; position < 3; ++position) {
      std::unique_ptr<tKVDTable> table;
      Attempt(report, TableFilePath(dataFolder, position), [&] {
        table = ReadTableAside(dataFolder, position, report, std::move(scanned[position]));
      });
      read.Tables.push_back(table ? std::move(table) : NewTableLike(position));
    }
    read.StringFiles = stringFiles.get();
    if (StringFileCount() > LocFactionStrings)
      Attempt(report, StringFilePath(dataFolder, LocFactionStrings),
              [&] { TakeDisplayNames(read.StringFiles); });
  } catch (...) {
    RestoreListsSetByAFolder(savedLists);
    throw;
  }
  SwapContents(read);
}

std::vector<std::unique_ptr<tKVDLocalisation>>
tKVDStructureData::ReadStringFiles(const std::filesystem::path& dataFolder,
                                   const tProblemReport* report) const {
  std::vector<std::unique_ptr<tKVDLocalisation>> files;
  for (int i = 0; i < StringFileCount(); ++i) {
    files.push_back(std::make_unique<tKVDLocalisation>());
    const std::filesystem::path path = StringFilePath(dataFolder, i);
    tKVDLocalisation& file = *files.back();
    Attempt(report, path,
            [&] { report ? file.LoadReporting(path, *report) : file.LoadFromFile(path); });
  }
  return files;
}

// A failure puts back a copy of the contents, which writes the same bytes as they would.
tKVDContents tKVDStructureData::AllOrNothing(const std::function<void()>& step) {
  const std::vector<tStringList> savedLists = ListsSetByAFolder();
  tKVDContents before = CopyContents();
  try {
    step();
  } catch (...) {
    RestoreListsSetByAFolder(savedLists);
    SwapContents(before);
    throw;
  }
  return before;
}

void tKVDStructureData::Trying(const std::function<void()>& step) {
  const std::vector<tStringList> savedLists = ListsSetByAFolder();
  tKVDContents before = AllOrNothing(step);
  RestoreListsSetByAFolder(savedLists);
  SwapContents(before);
}

void tKVDStructureData::SwapContents(tKVDContents& contents) noexcept {
  for (int position = 0; position < 3; ++position)
    Table(position).SwapRows(*contents.Tables[static_cast<size_t>(position)]);
  for (int i = 0; i < StringFileCount(); ++i)
    StringFile(i).SwapContents(*contents.StringFiles[static_cast<size_t>(i)]);
}

std::unique_ptr<tKVDTable> tKVDStructureData::NewTableLike(int position) const {
  const tKVDTable& current = Table(position);
  return std::make_unique<tKVDTable>(current.HeaderMarker(), FieldTypes(position),
                                     &current.RowNames(), current.Kind());
}

tKVDContents tKVDStructureData::CopyContents() const {
  tKVDContents copy;
  for (int position = 0; position < 3; ++position) {
    copy.Tables.push_back(NewTableLike(position));
    copy.Tables.back()->CopyRowsFrom(Table(position));
  }
  for (int i = 0; i < StringFileCount(); ++i) {
    copy.StringFiles.push_back(std::make_unique<tKVDLocalisation>());
    copy.StringFiles.back()->CopyFrom(StringFile(i));
  }
  return copy;
}

std::unique_ptr<tKVDTable>
tKVDStructureData::ReadTableAside(const std::filesystem::path& folder, int position,
                                  const tProblemReport* report,
                                  std::optional<tTextReader> file) const {
  const tKVDTable& current = Table(position);
  std::unique_ptr<tKVDTable> table = NewTableLike(position);
  try {
    const std::filesystem::path path = TableFilePath(folder, position);
    table->LoadFrom(file ? std::move(*file) : tTextReader(path), path, report);
  } catch (EKVDTableError& e) {
    e.SetSourceTable(&current); // the table read aside is gone when the error is reported
    throw;
  }
  return table;
}

namespace {

void ScanUnitNames(tTableLineReader& lines, tStringList& names) {
  names.Clear();
  tPendingEntries scanned;
  // The names scanned before a failure stay listed.
  try {
    std::int32_t row = 0;
    for (std::string line; lines.NextRow(line);)
      scanned.Add({TrimBlanks(DelimitedField(line, 1, '\t')), "="}, row++);
  } catch (...) {
    scanned.AddTo(names);
    throw;
  }
  scanned.AddTo(names);
}

void ScanLevelRows(tTextReader& reader, const std::filesystem::path& path, tPendingEntries& levels,
                   tPendingEntries& names) {
  for (std::int32_t row = 0;; ++row) {
    std::string_view line = reader.ReadLine();
    if (line.empty()) break;
    tLevelRowNames building;
    try {
      building = ReadLevelRowNames(line);
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, row {}: {}", PathText(path), row, e.what()));
    }
    for (size_t level = 0; level < building.Levels.size(); ++level) {
      std::string suffix = level == 0 ? std::string() : std::to_string(level + 1);
      levels.Add({building.Name, suffix, "=", building.Levels[level]});
    }
    names.Add({building.Name, "=", std::to_string(building.LevelCount)}, row);
    if (reader.AtEnd()) break;
  }
}

void ScanBuildingLevels(tTextReader& reader, std::string_view header,
                        const std::filesystem::path& path, tStringList& levels,
                        tStringList& names) {
  levels.Clear();
  names.Clear();
  SkipToHeader(reader, header, path);
  tPendingEntries scannedLevels, scannedNames;
  // The buildings scanned before a bad row stay listed.
  auto listScanned = [&] {
    scannedLevels.AddTo(levels);
    scannedNames.AddTo(names);
  };
  try {
    ScanLevelRows(reader, path, scannedLevels, scannedNames);
  } catch (...) {
    listScanned();
    throw;
  }
  listScanned();
}

} // namespace

tTextReader tKVDStructureData::ReadUnitNames(const std::filesystem::path& path) {
  tTableLineReader lines(path, Table(TableUnits).HeaderMarker());
  ScanUnitNames(lines, List(ListUnitNames));
  return lines.TakeRewoundReader();
}

tTextReader tKVDStructureData::ReadBuildingLevels(const std::filesystem::path& path) {
  tTextReader file(path);
  ScanBuildingLevels(file, Table(TableBuildings).HeaderMarker(), path, List(ListBuildingLevels),
                     List(ListBuildingNames));
  file.Rewind();
  return file;
}

std::unique_ptr<tKVDStructureData::tTablesAside>
tKVDStructureData::ReadTablesAside(const std::function<tTextReader(int position)>& open,
                                   const std::function<std::filesystem::path(int)>& path) const {
  auto aside = std::make_unique<tTablesAside>();
  const std::pair<const tStringList*, tStringList*> ownLists[] = {
      {&List(ListUnitNames), &aside->UnitNames},
      {&List(ListBuildingLevels), &aside->BuildingLevels},
      {&List(ListBuildingNames), &aside->BuildingNames}};
  for (auto [list, own] : ownLists) {
    own->SetSorted(list->Sorted());
    own->SetCaseSensitive(list->CaseSensitive());
  }
  // Each table's bytes are opened once: its table loads from what its pre-scan read.
  std::optional<tTextReader> scanned[3];
  tTableLineReader unitLines(open(TableUnits), Table(TableUnits).HeaderMarker(), path(TableUnits));
  ScanUnitNames(unitLines, aside->UnitNames);
  scanned[TableUnits] = unitLines.TakeRewoundReader();
  scanned[TableBuildings] = open(TableBuildings);
  ScanBuildingLevels(*scanned[TableBuildings], Table(TableBuildings).HeaderMarker(),
                     path(TableBuildings), aside->BuildingLevels, aside->BuildingNames);
  scanned[TableBuildings]->Rewind();
  auto own = [&](const tStringList* list) -> const tStringList* {
    for (auto [shared, mine] : ownLists)
      if (list == shared) return mine;
    return list;
  };
  for (int position = 0; position < 3; ++position) {
    const tKVDTable& current = Table(position);
    auto columns = std::make_shared<tKVDFieldTypeArr>(*FieldTypes(position));
    for (tKVDColumn& column : *columns) column.ValueList = own(column.ValueList);
    aside->Tables.push_back(std::make_unique<tKVDTable>(current.HeaderMarker(), columns,
                                                        own(&current.RowNames()), current.Kind()));
    try {
      aside->Tables.back()->LoadFrom(
          scanned[position] ? std::move(*scanned[position]) : open(position), path(position));
    } catch (EKVDTableError& e) {
      e.SetSourceTable(&current); // the table read aside is gone when the error is reported
      throw;
    }
  }
  return aside;
}

void tKVDStructureData::TakeDisplayNames(
    const std::vector<std::unique_ptr<tKVDLocalisation>>& stringFiles) {
  struct Source {
    int StringFile;
    const char* Key;
    int List;
    int FirstEntry;
    int ItemOffset;
  };
  const Source sources[] = {{LocFactionStrings, "_factions_xzy", ListFactions, 2, -2},
                            {LocRegionStrings, "_country_xzy", ListRegions, 0, +1}};
  for (const Source& source : sources) {
    const tKVDLocalisation& strings = *stringFiles[source.StringFile];
    int entry = strings.Entries().IndexOfName(source.Key);
    const tStringList* items = entry < 0 ? nullptr : strings.SubListAt(entry);
    if (!items)
      throw EListError(fmt::format("{}: no sub-list \"{}\": List index out of bounds ({})",
                                   StringFileName(source.StringFile), source.Key, entry));
    tStringList& list = List(source.List);
    for (int k = source.FirstEntry; k < list.Count(); ++k) {
      int item = k + source.ItemOffset;
      if (item >= items->Count())
        throw EListError(fmt::format("{}: the sub-list \"{}\" has no item {} for '{}': List index "
                                     "out of bounds ({})",
                                     StringFileName(source.StringFile), source.Key, item,
                                     list.NameAt(k), item));
      list.SetItem(k, Concat({list.NameAt(k), "=", items->Item(item)}));
    }
  }
}

void tKVDStructureData::SaveDirectory(const std::filesystem::path& dataFolder, int* changed) const {
  // A failed save leaves no folder it made behind: a new data folder is gone again.
  std::vector<std::filesystem::path> made;
  try {
    SaveDirectoryMaking(dataFolder, made, changed);
  } catch (...) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) RemoveEmptyFolders(*folder);
    throw;
  }
}

void tKVDStructureData::SaveDirectoryMaking(const std::filesystem::path& dataFolder,
                                            std::vector<std::filesystem::path>& made,
                                            int* changed) const {
  CreateFolder(dataFolder, made);
  // Another program's save into the folder would mix its files with these.
  tDataFolderLock lock(dataFolder);
  CompleteInterruptedSave(dataFolder);
  // The string files' texts are made on a second core while the tables are staged; a failure
  // still comes where a save in turn meets it.
  const std::vector<std::filesystem::path> stringPaths = StringFilePaths(dataFolder);
  auto stringContents = MakeAside(StringFileCount(), [this, &stringPaths](int i) {
    return FileContent(stringPaths[static_cast<size_t>(i)],
                       [&] { return StringFile(i).FormatFile(); });
  });
  tFileBatch batch(dataFolder);
  int counted = 0;
  // A text the file cannot carry is refused before any file is replaced. What the file held is
  // read once, by the batch, and compared with what replaces it.
  using tCount = std::function<int(std::string_view before, std::string_view after)>;
  auto stage = [&](const std::filesystem::path& path, const std::string& content,
                   const tCount& count) {
    if (!changed) return batch.Stage(path, content);
    std::string before;
    batch.Stage(path, content, &before);
    if (before != content) counted += count(before, content);
  };
  CreateFolder(FolderPath(dataFolder, List(ListTableFiles)), made);
  for (int position = 0; position < 3; ++position) {
    const std::filesystem::path path = TableFilePath(dataFolder, position);
    stage(path, FileContent(path, [&] { return Table(position).FormatFile(); }),
          [&](std::string_view before, std::string_view after) {
            return ChangedRows(before, after, Table(position).HeaderText());
          });
  }
  CreateFolder(FolderPath(dataFolder, List(ListStringFiles)), made);
  auto stringTexts = stringContents.get();
  for (int i = 0; i < StringFileCount(); ++i)
    stage(stringPaths[static_cast<size_t>(i)], stringTexts.At(i),
          [&](std::string_view before, std::string_view) {
            return StringFile(i).ChangedEntries(before);
          });
  batch.Commit();
  if (changed) *changed = counted;
}

} // namespace vorkant
