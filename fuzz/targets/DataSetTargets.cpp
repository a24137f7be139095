// The readers of the data set: structure description, start-position scan, patch application and
// a whole data folder, on the small structure and game of the test fixtures.
#include "Codec.h"
#include "DataPaths.h"
#include "FuzzSupport.h"
#include "KVDDiagnosis.h"
#include "KVDStruc.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace vorkant::fuzz {
namespace {

constexpr int FixedLists[] = {ListMaster,           ListUnitNames,       ListBuildingLevels,
                              ListBuildingNames,    ListProjectileNames, ListUnitParams,
                              ListFactions,         ListRegions,         ListUnitFields,
                              ListProjectileFields, ListBuildingFields,  ListUnitParam4Values,
                              ListFieldTypes,       ListTableFiles,      ListStringFiles,
                              ListDirectories,      ListShipColumns,     ListTableHeaders};
constexpr int FieldLists[] = {ListProjectileFields, ListBuildingFields, ListUnitFields};
// The lists a load or a scan fills.
constexpr int LoadedLists[] = {ListUnitNames, ListBuildingLevels, ListBuildingNames, ListFactions,
                               ListRegions,   ListTableFiles,     ListStringFiles};

std::unique_ptr<tKVDStructureData> FixtureData() {
  return std::make_unique<tKVDStructureData>(FixtureStructure());
}

// The fixture data set as the editor loads it: the campaign scanned, then the game folder.
std::unique_ptr<tKVDStructureData> LoadedFixture() {
  std::unique_ptr<tKVDStructureData> data = FixtureData();
  data->ScanStartPositions(FixtureCampaign());
  data->LoadDirectory(FixtureGame());
  return data;
}

// The tables and string files, and with lists the lists a load or a scan fills. A patch may
// rename rows and change display names; the lists follow only at the next load.
std::vector<std::vector<std::string>> Snapshot(const tKVDStructureData& data, bool lists = true) {
  std::vector<std::vector<std::string>> all;
  if (lists)
    for (int list : LoadedLists) all.push_back(Items(data.List(list)));
  for (int position = 0; position < 3; ++position) all.push_back(RowLines(data.Table(position)));
  for (int i = 0; i < data.StringFileCount(); ++i) all.push_back(Contents(data.StringFile(i)));
  return all;
}

// Saves the data set, loads the saved folder into a new data set with the same campaign, and
// expects the same data back (the loaded lists too when asked). False when the save was refused.
bool SavedAndLoadedBack(const tKVDStructureData& data, const std::filesystem::path& campaign,
                        std::string_view what, bool lists) {
  const std::filesystem::path folder = EmptyScratchFolder("saved");
  if (!Accepted([&] { data.SaveDirectory(folder); })) return false;
  std::unique_ptr<tKVDStructureData> again = FixtureData();
  ExpectAccepted(
      [&] {
        again->ScanStartPositions(campaign);
        again->LoadDirectory(folder);
      },
      std::string(what) + " does not load once saved");
  Expect(Snapshot(*again, lists) == Snapshot(data, lists),
         std::string(what) + " loads back other data");
  return true;
}

// A copy of a game folder in the scratch folder under that name.
std::filesystem::path ScratchCopy(const std::filesystem::path& game, std::string_view name) {
  std::filesystem::path folder = ScratchFolder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::copy(game, folder, std::filesystem::copy_options::recursive);
  return folder;
}

// The copy of the fixture game, made at first use.
const std::filesystem::path& GameCopy() {
  static const std::filesystem::path copy = ScratchCopy(FixtureGame(), "game");
  return copy;
}

// The copy of a game like the fixture's that the load and the check of its tables accept.
const std::filesystem::path& CleanGameCopy() {
  static const std::filesystem::path copy = ScratchCopy(
      std::filesystem::path(VORKANT_FIXTURES) / "diagnose" / "clean-game", "clean-game");
  return copy;
}

// The copy of a game (the fixture game unless told) with its file at `index` (in path order,
// modulo the count) holding other content until the object goes.
class tAlteredGame {
public:
  tAlteredGame(unsigned char index, std::string_view content,
               const std::filesystem::path& game = GameCopy())
      : Game(game) {
    const std::vector<std::filesystem::path> files = FilesOf(Game);
    File = files[index % files.size()];
    std::ifstream in(File, std::ios::binary);
    Original.assign(std::istreambuf_iterator<char>(in), {});
    WriteBytes(File, content);
  }
  ~tAlteredGame() { WriteBytes(File, Original); }
  tAlteredGame(const tAlteredGame&) = delete;
  tAlteredGame& operator=(const tAlteredGame&) = delete;

  const std::filesystem::path& Folder() const { return Game; }
  std::filesystem::path Campaign() const {
    return Folder() / FixtureCampaign().lexically_relative(FixtureGame());
  }
  const std::filesystem::path& ChangedFile() const { return File; }

private:
  std::filesystem::path Game;
  std::filesystem::path File;
  std::string Original;

  static std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

} // namespace

// A structure description builds a whole data set or is rejected naming the file; a data set
// built holds every fixed list, its tables have the columns it defines, and it tries the game
// folder without a fault.
void FuzzStructure(std::string_view input) {
  const std::filesystem::path path = ScratchFile("kvdstruc.ini", input);
  std::unique_ptr<tKVDStructureData> data;
  if (!Accepted([&] { data = std::make_unique<tKVDStructureData>(path); }, path)) return;
  for (int list : FixedLists)
    ExpectAccepted([&] { data->List(list); }, "a built data set lacks a fixed list");
  for (int position = 0; position < 3; ++position)
    Expect(data->Table(position).ColumnCount() == data->List(FieldLists[position]).Count(),
           "a table's columns differ from its field list");
  Expect(data->StringFileCount() == data->List(ListStringFiles).Count(),
         "the string files differ from their list");
  Accepted([&] { data->LoadDirectory(FixtureGame()); });
}

// A start-position file is scanned or rejected naming the file, and a rejected scan changes
// nothing. A scan keeps the two fixed factions and leaves only plain file names.
void FuzzStartPositions(std::string_view input) {
  const std::filesystem::path path = ScratchFile("campaign.txt", input);
  std::unique_ptr<tKVDStructureData> data = FixtureData();
  const auto before = Snapshot(*data);
  const std::vector<std::string> factions = Items(data->List(ListFactions));
  if (!Accepted([&] { data->ScanStartPositions(path); }, path)) {
    Expect(Snapshot(*data) == before, "a rejected scan changed the data set");
    return;
  }
  Expect(data->List(ListFactions).Count() >= 2 && data->List(ListFactions).Item(0) == factions[0] &&
             data->List(ListFactions).Item(1) == factions[1],
         "a scan changed the fixed factions");
  for (int position = 0; position < 3; ++position)
    ExpectAccepted([&] { PlainFileName(data->TableFileName(position)); },
                   "a scan named a table file with a path");
  for (int i = 0; i < data->StringFileCount(); ++i)
    ExpectAccepted([&] { PlainFileName(data->StringFileName(i)); },
                   "a scan named a string file with a path");
  Accepted([&] { data->LoadDirectory(FixtureGame()); });
}

// A patch applies or is rejected naming the file. A patched data set saves and loads back the
// same, and the patch made from it applies to the game it came from.
void FuzzPatch(std::string_view input) {
  const std::filesystem::path path = ScratchFile("patch.kvt", input);
  std::unique_ptr<tKVDStructureData> data = LoadedFixture();
  if (!Accepted([&] { data->LoadPatch(path); }, path)) return;
  Expect(SavedAndLoadedBack(*data, FixtureCampaign(), "a patched data set", false),
         "a patched data set cannot be saved");
  const std::filesystem::path again = ScratchFolder() / "again.kvt";
  if (!Accepted([&] { data->SavePatch(FixtureGame(), again, nullptr); })) return;
  std::unique_ptr<tKVDStructureData> original = LoadedFixture();
  ExpectAccepted([&] { original->LoadPatch(again); }, "a patch the data set made does not apply");
}

// Input: which file of the fixture game to replace, then its new content. The folder loads or
// is rejected naming that file; a loaded folder saves and loads back the same.
void FuzzDataFolder(std::string_view input) {
  if (input.empty()) return;
  const tAlteredGame game(static_cast<unsigned char>(input[0]), input.substr(1));
  std::unique_ptr<tKVDStructureData> data = FixtureData();
  // A campaign may name other files; a failure to read those names them instead.
  const bool campaignAltered = game.ChangedFile() == game.Campaign();
  if (!Accepted(
          [&] {
            data->ScanStartPositions(game.Campaign());
            data->LoadDirectory(game.Folder());
          },
          campaignAltered ? std::filesystem::path() : game.ChangedFile()))
    return;
  SavedAndLoadedBack(*data, game.Campaign(), "a loaded data folder", true);
}

// Input as data_folder's, on a game the load accepts. The diagnosis of the folder never fails,
// and it finds an error exactly when the load or the check of its tables refuses the folder.
void FuzzDiagnosis(std::string_view input) {
  if (input.empty()) return;
  const tAlteredGame game(static_cast<unsigned char>(input[0]), input.substr(1), CleanGameCopy());
  const std::string campaign = PathText(game.Campaign().filename());
  std::unique_ptr<tKVDStructureData> loaded = FixtureData();
  std::string why;
  const bool accepted = Accepted(
      [&] {
        loaded->ScanStartPositions(loaded->StartPositionPath(game.Folder(), campaign));
        loaded->LoadDirectory(game.Folder());
        loaded->CheckTablesReload();
      },
      {}, &why);
  std::unique_ptr<tKVDStructureData> diagnosed = FixtureData();
  tDiagnosisRequest request;
  request.DataFolder = game.Folder();
  request.StartPositions = campaign;
  const std::vector<tProblem> problems = DiagnoseDataFolder(*diagnosed, request);
  const auto error = std::find_if(problems.begin(), problems.end(),
                                  [](const tProblem& p) { return p.Severity == tSeverity::Error; });
  Expect(accepted || error != problems.end(),
         "the diagnosis finds no error in a folder the load refuses: " + why);
  Expect(!accepted || error == problems.end(),
         "the diagnosis finds an error in a folder the load accepts: " +
             (error == problems.end() ? std::string() : ProblemLine(*error)));
}

} // namespace vorkant::fuzz
