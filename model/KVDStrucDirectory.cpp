// Loading and saving a whole data folder, with the two pre-scans that name the rows.
#include "Codec.h"
#include "DataPaths.h"
#include "KVDNumbers.h"
#include "KVDStruc.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

void CreateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw EConvertError(fmt::format("{}: cannot create the folder: {}", PathText(folder),
                                    ec ? ec.message() : "a file is in the way"));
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

// The lists a folder load rewrites: the pre-scans' names and the display names.
constexpr int ListsSetByAFolder[] = {ListUnitNames, ListBuildingLevels, ListBuildingNames,
                                     ListFactions, ListRegions};

void tKVDStructureData::LoadDirectory(const std::filesystem::path& dataFolder) {
  // The folder is read aside and takes the data's place only once all of it was read, so a
  // load that fails leaves the data set as it was.
  std::vector<tStringList> savedLists(std::size(ListsSetByAFolder));
  for (size_t i = 0; i < savedLists.size(); ++i) savedLists[i].CopyFrom(List(ListsSetByAFolder[i]));
  std::vector<std::unique_ptr<tKVDTable>> tables;
  std::vector<std::unique_ptr<tKVDLocalisation>> stringFiles;
  try {
    // The cells of the tables are read against the names the pre-scans find.
    ReadUnitNames(TableFilePath(dataFolder, TableUnits));
    ReadBuildingLevels(TableFilePath(dataFolder, TableBuildings));
    for (int position = 0; position < 3; ++position)
      tables.push_back(ReadTableAside(dataFolder, position));
    for (int i = 0; i < StringFileCount(); ++i) {
      stringFiles.push_back(std::make_unique<tKVDLocalisation>());
      stringFiles.back()->LoadFromFile(StringFilePath(dataFolder, i));
    }
    if (StringFileCount() > LocFactionStrings) TakeDisplayNames(stringFiles);
  } catch (...) {
    for (size_t i = 0; i < savedLists.size(); ++i)
      List(ListsSetByAFolder[i]).CopyFrom(savedLists[i]);
    throw;
  }
  for (int position = 0; position < 3; ++position) Table(position).SwapRows(*tables[position]);
  for (int i = 0; i < StringFileCount(); ++i) StringFile(i).SwapContents(*stringFiles[i]);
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

std::unique_ptr<tKVDTable> tKVDStructureData::ReadTableAside(const std::filesystem::path& folder,
                                                             int position) const {
  const tKVDTable& current = Table(position);
  std::unique_ptr<tKVDTable> table = NewTableLike(position);
  try {
    table->LoadFromFile(TableFilePath(folder, position));
  } catch (EKVDTableError& e) {
    e.SetSourceTable(&current); // the table read aside is gone when the error is reported
    throw;
  }
  return table;
}

namespace {

void ScanUnitNames(tTableLineReader lines, tStringList& names) {
  names.Clear();
  std::int32_t row = 0;
  for (std::string line; lines.NextRow(line);)
    names.AddWithObject(std::string(TrimBlanks(DelimitedField(line, 1, '\t'))) + "=", row++);
}

void ScanBuildingLevels(tTextReader reader, std::string_view header,
                        const std::filesystem::path& path, tStringList& levels,
                        tStringList& names) {
  levels.Clear();
  names.Clear();
  SkipToHeader(reader, header, path);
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
      levels.Add(building.Name + suffix + "=" + std::string(building.Levels[level]));
    }
    names.AddWithObject(building.Name + "=" + std::to_string(building.LevelCount), row);
    if (reader.AtEnd()) break;
  }
}

} // namespace

void tKVDStructureData::ReadUnitNames(const std::filesystem::path& path) {
  ScanUnitNames(tTableLineReader(path, Table(TableUnits).HeaderMarker()), List(ListUnitNames));
}

void tKVDStructureData::ReadBuildingLevels(const std::filesystem::path& path) {
  ScanBuildingLevels(tTextReader(path), Table(TableBuildings).HeaderMarker(), path,
                     List(ListBuildingLevels), List(ListBuildingNames));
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
  ScanUnitNames(
      tTableLineReader(open(TableUnits), Table(TableUnits).HeaderMarker(), path(TableUnits)),
      aside->UnitNames);
  ScanBuildingLevels(open(TableBuildings), Table(TableBuildings).HeaderMarker(),
                     path(TableBuildings), aside->BuildingLevels, aside->BuildingNames);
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
      aside->Tables.back()->LoadFrom(open(position), path(position));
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
      list.SetItem(k, std::string(list.NameAt(k)) + "=" + items->Item(item));
    }
  }
}

void tKVDStructureData::SaveDirectory(const std::filesystem::path& dataFolder) const {
  CreateFolder(dataFolder);
  tFileBatch batch;
  // A text the file cannot carry is refused before any file is replaced.
  auto stage = [&](const std::filesystem::path& path, const std::function<std::string()>& format) {
    batch.Stage(path, FileContent(path, format));
  };
  CreateFolder(FolderPath(dataFolder, List(ListTableFiles)));
  for (int position = 0; position < 3; ++position)
    stage(TableFilePath(dataFolder, position), [&] { return Table(position).FormatFile(); });
  CreateFolder(FolderPath(dataFolder, List(ListStringFiles)));
  for (int i = 0; i < StringFileCount(); ++i)
    stage(StringFilePath(dataFolder, i), [&] { return StringFile(i).FormatFile(); });
  batch.Commit();
}

} // namespace vorkant
