// The start-position scan: a campaign's factions, regions and the data files it names.
#include "Codec.h"
#include "DataPaths.h"
#include "KVDStruc.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <fmt/format.h>
#include <optional>

namespace vorkant {
namespace {

// Reads a campaign's start-position text and replaces the faction and region lists, and up to four
// data file names, with what it declares. ReadStartPositions gathers everything into one
// StartPositions value, line by line, and throws on a bad file name or a joined declaration.
// ScanStartPositions then tries the new file names on copies of the current ones and touches the
// shared lists only after that check passes. StartPositionPath is separate: it builds the path of
// such a file from the folder held in the directories list.
struct StartPositions {
  std::vector<std::string> Regions, Factions;
  // Empty means the campaign had no such line; the matching list entry then keeps its present
  // value.
  std::optional<std::string> RegionFile, FactionFile, UnitFile, BuildingFile;
};

// A file name from the campaign must stay a name inside the data folder.
std::string FileNameField(std::string_view line, int field, const std::filesystem::path& path,
                          int lineNumber) {
  // Fields count from 1 and are cut at quotes, so in Prodfiles:: "a.txt" "b.txt" field 2 is a.txt,
  // field 3 the blank between, and field 4 b.txt.
  std::string name(DelimitedField(line, field, '"'));
  try {
    PlainFileName(name);
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}, line {}: {}", PathText(path), lineNumber, e.what()));
  }
  return name;
}

constexpr std::string_view Keywords[] = {
    "DeclareLandRegion::", "DeclareFaction::", "RegionSpecificFile::", "FactionSpecificFile::",
    "Prodfiles::"};

// A carriage return inside a line joins the text after it to the line; only lines beginning
// with a keyword count, so a declaration joined that way would be lost.
void RefuseJoinedDeclaration(const tTextReader& reader, std::string_view line,
                             const std::filesystem::path& path) {
  // Each offset marks where joined text starts within the line, so the keyword test is made there
  // and not at the line's beginning.
  for (size_t at : reader.JoinedAt())
    for (std::string_view keyword : Keywords)
      if (line.substr(at).starts_with(keyword))
        throw EConvertError(fmt::format("{}, line {}: a carriage return without a line feed "
                                        "joins \"{}\" to the line before it; save the file "
                                        "with CR LF line ends",
                                        PathText(path), reader.LineNumber(), keyword));
}

StartPositions ReadStartPositions(const std::filesystem::path& path) {
  tTextReader reader(path, tLoneCr::Join);
  StartPositions found;
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    const int lineNumber = reader.LineNumber();
    // Runs before the keyword tests because a line that is itself a declaration may have another
    // joined to it.
    RefuseJoinedDeclaration(reader, line, path);
    if (line.starts_with("DeclareLandRegion::")) {
      found.Regions.emplace_back(DelimitedField(line, 2, '"'));
    } else if (line.starts_with("DeclareFaction::")) {
      found.Factions.emplace_back(DelimitedField(line, 2, '"'));
    } else if (line.starts_with("RegionSpecificFile::")) {
      // A repeated file line overwrites the earlier one, whereas region and faction lines add up
      // in file order, duplicates included.
      found.RegionFile = FileNameField(line, 2, path, lineNumber);
    } else if (line.starts_with("FactionSpecificFile::")) {
      found.FactionFile = FileNameField(line, 2, path, lineNumber);
    } else if (line.starts_with("Prodfiles::")) {
      found.UnitFile = FileNameField(line, 2, path, lineNumber);
      found.BuildingFile = FileNameField(line, 4, path, lineNumber);
    }
  }
  return found;
}

void SetEntryValue(tStringList& list, int entry, const std::string& value) {
  // The key is kept and only the text after "=" is replaced.
  list.SetItem(entry, Concat({list.NameAt(entry), "=", value}));
}

} // namespace

std::filesystem::path tKVDStructureData::StartPositionPath(const std::filesystem::path& dataFolder,
                                                           std::string_view name) const {
  std::string folder = List(ListDirectories).ValueOf(StartposFolderKey);
  return ResolveCaseFree(dataFolder, AppendFolderValue({}, folder) / PlainFileName(name));
}

void tKVDStructureData::ScanStartPositions(const std::filesystem::path& path) {
  // The whole file is read and checked before any list changes.
  StartPositions found = ReadStartPositions(path);
  std::vector<std::string> tableNames = DataFileNames(ListTableFiles);
  std::vector<std::string> stringNames = DataFileNames(ListStringFiles);
  // Holds references: the loop below writes through Names into the two local copies, not into the
  // lists.
  struct NameSet {
    const std::optional<std::string>& Name;
    std::vector<std::string>& Names;
    int Position;
  };
  for (const NameSet& set : {NameSet{found.UnitFile, tableNames, TableUnits},
                             NameSet{found.BuildingFile, tableNames, TableBuildings},
                             NameSet{found.RegionFile, stringNames, LocRegionStrings},
                             NameSet{found.FactionFile, stringNames, LocFactionStrings}})
    if (set.Name && static_cast<size_t>(set.Position) < set.Names.size())
      set.Names[static_cast<size_t>(set.Position)] = TrimBlanks(*set.Name);
  // Judged on the names as they would be after the scan, so a clash between a new name and one
  // left unchanged is found too.
  if (std::string shared = SharedDataFile(tableNames, stringNames); !shared.empty())
    throw EConvertError(fmt::format("{}: {}", PathText(path), shared));
  tStringList& factions = List(ListFactions);
  // The first two entries survive the scan. They are copied out before Clear empties the list, and
  // declared factions follow from index 2.
  std::string fixed[2] = {std::string(factions.Item(0)), std::string(factions.Item(1))};
  factions.Clear();
  for (std::string& entry : fixed) factions.Add(std::move(entry));
  for (const std::string& name : found.Factions) factions.Add(name + "=");
  tStringList& regions = List(ListRegions);
  regions.Clear();
  // Regions have no fixed entries: the first declared one gets index 0, and a campaign declaring
  // none leaves the list empty.
  for (const std::string& name : found.Regions) regions.Add(name + "=");
  if (found.RegionFile) SetEntryValue(List(ListStringFiles), LocRegionStrings, *found.RegionFile);
  if (found.FactionFile)
    SetEntryValue(List(ListStringFiles), LocFactionStrings, *found.FactionFile);
  if (found.UnitFile) SetEntryValue(List(ListTableFiles), TableUnits, *found.UnitFile);
  if (found.BuildingFile) SetEntryValue(List(ListTableFiles), TableBuildings, *found.BuildingFile);
}

} // namespace vorkant
