#pragma once
// The data set: the structure description read from kvdstruc.ini, the named lists it declares,
// the three tables and the string files, and the operations on data folders, patches and
// start-position files.

#include "IniProfile.h"
#include "KVDLoc.h"
#include "KVDTables.h"
#include "StringList.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorkant {

// Named lists addressed by their index in the section "Lists".
enum : int {
  ListMaster = 0,
  ListUnitNames = 1,
  ListBuildingLevels = 2,
  ListBuildingNames = 3,
  ListProjectileNames = 9,
  ListUnitParams = 11,
  ListFactions = 14,
  ListRegions = 15,
  ListUnitFields = 19,
  ListProjectileFields = 20,
  ListBuildingFields = 21,
  ListUnitParam4Values = 27,
  ListFieldTypes = 31,
  ListTableFiles = 33,
  ListStringFiles = 34,
  ListDirectories = 35,
  ListShipColumns = 37,
  ListTableHeaders = 39,
};

// Table positions.
enum : int { TableProjectiles = 0, TableBuildings = 1, TableUnits = 2 };

// String-file positions with a fixed meaning.
enum : int {
  LocUnitDescriptions = 3,
  LocUnitNames = 12,
  LocRegionStrings = 19,
  LocFactionStrings = 20,
};

// The key of the "Startpos files" folder in ListDirectories.
inline constexpr std::string_view StartposFolderKey = "Startpos files";

// The three tables and the string files of a data set, held aside: a base to compare the data
// with, or contents to go back to.
struct tKVDContents {
  std::vector<std::unique_ptr<tKVDTable>> Tables;
  std::vector<std::unique_ptr<tKVDLocalisation>> StringFiles;
  // The name lists the tables find their rows by, when they are their own (a folder read aside).
  std::shared_ptr<const void> NameLists;
};

// What a patch cannot carry, or what applying one skipped: one text per place, naming the file.
using tPatchWarnings = std::vector<std::string>;
// Asked with the warnings before a patch is written; true writes it all the same.
using tPatchConfirm = std::function<bool(const tPatchWarnings&)>;

// Why a row name would not read back from a patch as the same name; empty when it would.
std::string_view PatchKeyProblem(std::string_view key);
// The same for the name of a string file's entry, a string's key or a sub-list's name.
std::string_view PatchEntryProblem(std::string_view name, bool subList);

class tKVDStructureData {
public:
  // Reads the structure description and builds the lists, tables and string files.
  explicit tKVDStructureData(const std::filesystem::path& structureFile);
  tKVDStructureData(const tKVDStructureData&) = delete;
  tKVDStructureData& operator=(const tKVDStructureData&) = delete;
  ~tKVDStructureData();

  tStringList& List(int index);
  const tStringList& List(int index) const;
  tKVDTable& Table(int position);
  const tKVDTable& Table(int position) const;
  std::shared_ptr<const tKVDFieldTypeArr> FieldTypes(int position) const;
  tKVDLocalisation& StringFile(int position);
  const tKVDLocalisation& StringFile(int position) const;
  int StringFileCount() const { return static_cast<int>(StringFiles.size()); }
  const tKVDFieldClass* FieldClass(int position) const;
  // The sub-folder value of a named list ("\data", or empty for the data folder itself).
  std::string DirectoryOf(const tStringList& list) const;

  // Trimmed file names of table and string-file positions.
  std::string TableFileName(int position) const;
  std::string StringFileName(int position) const;
  // Where table and string files of a data folder are, with case-free lookup of each part.
  std::filesystem::path TableFilePath(const std::filesystem::path& dataFolder, int position) const;
  std::filesystem::path StringFilePath(const std::filesystem::path& dataFolder, int position) const;
  // StringFilePath of every string file, in position order.
  std::vector<std::filesystem::path> StringFilePaths(const std::filesystem::path& dataFolder) const;

  // Reads every table and string file of the folder; on failure the data set stays as it was.
  // A save into the folder that stopped part-way is finished first.
  void LoadDirectory(const std::filesystem::path& dataFolder);
  // Reads the folder as LoadDirectory does, going on past every problem: each is reported, a
  // file that does not read counts as empty, and the data set holds what could be read.
  void DiagnoseDirectory(const std::filesystem::path& dataFolder, const tProblemReport& report);
  // Runs step as one whole: when it fails, the tables, the string files and the lists a folder
  // load sets are as they were before, and the failure goes on. When it succeeds, the copy of
  // the contents it kept is handed back.
  tKVDContents AllOrNothing(const std::function<void()>& step);
  // Runs step, then puts the tables, the string files and those lists back as they were before
  // it, whether it failed or not: to see what a change would do.
  void Trying(const std::function<void()>& step);
  // Writes every file into the folder, holding it locked (tDataFolderLock); the files are
  // replaced as a whole (tFileBatch with a journal), only once all were written. Given changed,
  // a save that succeeds sets it to how many table rows and string-file entries it changed
  // against what the folder held: a row whose line bytes differ, added or gone (a changed one
  // counted once); a string or a sub-list item as tKVDLocalisation::ChangedEntries counts them.
  // Only then is every file the folder holds read whole.
  void SaveDirectory(const std::filesystem::path& dataFolder, int* changed = nullptr) const;

  void ScanStartPositions(const std::filesystem::path& path);
  // The start-position file of that name in the data folder's "Startpos files" folder; the name
  // must be a plain file name.
  std::filesystem::path StartPositionPath(const std::filesystem::path& dataFolder,
                                          std::string_view name) const;

  // Writes the patch of the data against the base folder. When the patch cannot carry all of
  // the data (see MakePatch), confirm is asked with the list before anything is written; false,
  // or no confirm, keeps the patch carrying what it can. Returns whether the file was written.
  bool SavePatch(const std::filesystem::path& baseFolder, const std::filesystem::path& patchPath,
                 const tStringList* description, const tPatchConfirm& confirm = {});
  // Adds to warnings (when given) one text, naming the file, per row the patch cannot carry:
  // rows on one side only (added, removed or renamed) and rows whose names differ only in
  // letter case. The base folder is read with name lists of its own.
  void MakePatch(const std::filesystem::path& baseFolder, tIniProfile& patch,
                 tPatchWarnings* warnings = nullptr) const;
  // The same against contents held in memory, such as a copy taken at a load.
  void MakePatch(const tKVDContents& base, tIniProfile& patch,
                 tPatchWarnings* warnings = nullptr) const;
  // A copy of the tables and string files as they are now.
  tKVDContents CopyContents() const;
  // The tables and string files of a data folder, read as MakePatch reads its base: with name
  // lists of their own, the data set unchanged.
  tKVDContents ReadFolderAside(const std::filesystem::path& dataFolder) const;
  // Applies a patch; adds to warnings (when given) what it names that the data lacks or names
  // twice: sections, rows, keys and string files. Raises EConvertError, before the caller can
  // write anything, when the patched tables would not load again (see CheckTablesReload).
  void LoadPatch(const std::filesystem::path& patchPath, tPatchWarnings* warnings = nullptr);
  void ApplyPatch(const tIniProfile& patch, tPatchWarnings* warnings = nullptr);
  // Reads a patch file whole: a missing file reads as an empty patch; one that cannot be read,
  // or was cut off while written, raises.
  static std::unique_ptr<tIniProfile> ReadPatchFile(const std::filesystem::path& patchPath);
  // The lines name=row difference a patch holds for the table at position, in its order.
  void PatchRowLines(const tIniProfile& patch, int position, tStringList& lines) const;
  // The string-file difference a patch holds for string file i, sub-lists attached.
  void PatchStringDifference(const tIniProfile& patch, int i, tKVDDifference& difference) const;
  // The caption the structure description gives a column of the table at position.
  std::string ColumnCaption(int position, int column) const;
  // Reads the tables as a folder saved now would be read, names from their own rows: raises
  // EConvertError naming file, row, column and value for a row that would be refused (levels
  // that do not agree, a name no row bears any more) and, naming both rows, for rows whose
  // names differ only in letter case, but for the pairs in tolerated. The data set is not
  // changed.
  void CheckTablesReload(const std::vector<std::string>& tolerated = {}) const;
  // The pairs of rows whose names differ only in letter case, each text naming the file.
  std::vector<std::string> TableNameAliases() const;
  // Where a cell's conversion error is, with the caption and the type of its column: the
  // editor's message and a diagnosis are both made from it.
  tProblemPlace CellPlace(const EKVDTableError& error) const;
  std::string ConversionMessage(const EKVDTableError& error) const;

private:
  struct TableSlot {
    std::unique_ptr<tKVDTable> Table;
    std::shared_ptr<tKVDFieldTypeArr> FieldTypes;
  };

  std::filesystem::path StructureFile;
  tStringList Master;
  std::vector<std::unique_ptr<tStringList>> NamedLists; // lists 1 and up, owned
  std::vector<std::unique_ptr<tKVDLocalisation>> StringFiles;
  std::vector<TableSlot> Tables;
  std::vector<const tKVDFieldClass*> FieldClasses;

  void LoadStructure(const std::filesystem::path& path);
  // LoadDirectory, or with report DiagnoseDirectory.
  void ReadDirectory(const std::filesystem::path& dataFolder, const tProblemReport* report);
  void RegisterFieldTypes();
  void BuildTables();
  void CreateStringFiles();
  void ParseFieldDefinitions(const tStringList& definitions, tKVDFieldTypeArr& fieldTypes) const;
  // The pre-scans of the unit and building tables; each gives back the file it read, from its
  // beginning, for the table's load.
  tTextReader ReadUnitNames(const std::filesystem::path& path);
  // The lists a folder load sets, to be put back when the load fails.
  std::vector<tStringList> ListsSetByAFolder() const;
  void RestoreListsSetByAFolder(const std::vector<tStringList>& saved);
  void SwapContents(tKVDContents& contents) noexcept;
  tTextReader ReadBuildingLevels(const std::filesystem::path& path);
  void TakeDisplayNames(const std::vector<std::unique_ptr<tKVDLocalisation>>& stringFiles);
  // A new, empty table with the columns of the one at position.
  std::unique_ptr<tKVDTable> NewTableLike(int position) const;
  // Every string file of the folder, in order; the first that fails raises its error.
  std::vector<std::unique_ptr<tKVDLocalisation>>
  ReadStringFiles(const std::filesystem::path& dataFolder, const tProblemReport* report) const;
  // A new table with the columns of the one at position, loaded from that folder's file, or
  // from file when it was read already.
  std::unique_ptr<tKVDTable> ReadTableAside(const std::filesystem::path& folder, int position,
                                            const tProblemReport* report,
                                            std::optional<tTextReader> file) const;
  // SaveDirectory, adding the outermost folder of each it made to made.
  void SaveDirectoryMaking(const std::filesystem::path& dataFolder,
                           std::vector<std::filesystem::path>& made, int* changed) const;
  // Tables read aside with name lists of their own, filled as a load of their folder fills the
  // data set's; the tables borrow the lists.
  struct tTablesAside {
    tStringList UnitNames, BuildingLevels, BuildingNames;
    std::vector<std::unique_ptr<tKVDTable>> Tables;
  };
  // open gives the bytes of the table file of a position, path names that file in errors.
  std::unique_ptr<tTablesAside>
  ReadTablesAside(const std::function<tTextReader(int position)>& open,
                  const std::function<std::filesystem::path(int position)>& path) const;
  // The tables read aside from the bytes they would write; EConvertError naming file, row,
  // column and value when one would not load.
  std::unique_ptr<tTablesAside> ReadTablesAsWritten() const;
  void WriteTableDifference(int position, const tKVDTable& base, tIniProfile& patch,
                            tPatchWarnings* warnings) const;
  void WarnOfUnknownSections(const tIniProfile& patch, tPatchWarnings& warnings) const;
  void WriteStringFileDifference(int i, const tKVDLocalisation& base, tIniProfile& patch) const;
  // The trimmed file names of a file list's positions (the three tables, or every string file).
  std::vector<std::string> DataFileNames(int fileList) const;
  // Two tables or string files on one file, described by their entries; empty when there are
  // none.
  std::string SharedDataFile(const std::vector<std::string>& tableNames,
                             const std::vector<std::string>& stringNames) const;
  std::filesystem::path RelativeDataPath(const tStringList& fileList,
                                         const std::string* name) const;
  std::filesystem::path FolderPath(const std::filesystem::path& dataFolder,
                                   const tStringList& fileList) const;
  std::filesystem::path DataFilePath(const std::filesystem::path& dataFolder,
                                     const tStringList& fileList, const std::string& name) const;
};

} // namespace vorkant
