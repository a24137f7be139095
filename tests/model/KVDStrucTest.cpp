/*
 * Exercises the whole data set: a structure description builds the lists, tables and string files,
 * a game folder fills them, and saving writes them back. Most tests build a tKVDStructureData from
 * the fixture description, scan the start positions, load the folder and then inspect lists and
 * tables. The failure tests damage a copy of one file and check both the kind of error and that
 * neither the loaded data nor the files on disk are left half changed.
 */
#include "KVDStruc.h"

#include "Codec.h"
#include "KVDFields.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <gtest/gtest.h>
#include <regex>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "struc";
const std::filesystem::path Structure = Fixtures / "kvdstruc.ini";
const std::filesystem::path Game = Fixtures / "game";

// Expected texts are written here in UTF-8, but the lists hold Windows-1251, so a literal with
// Cyrillic letters must pass through this before a comparison.
std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

// The fixture's structure description with one text replaced, written into dir.
std::filesystem::path EditedStructure(const TempDir& dir, const std::string& from,
                                      const std::string& to) {
  std::string ini = ReadFile(Structure);
  size_t at = ini.find(from);
  // Only the first match is replaced. If the text is missing, this names it and replace then
  // throws std::out_of_range, so a changed fixture cannot pass unnoticed.
  EXPECT_NE(at, std::string::npos) << from;
  ini.replace(at, from.size(), to);
  WriteFile(dir.Path() / "kvdstruc.ini", ini);
  return dir.Path() / "kvdstruc.ini";
}

// Call it once per dir: the copy has no overwrite option and fails on files that are already
// there.
std::filesystem::path CopyOfGame(const TempDir& dir) {
  std::filesystem::copy(Game, dir.Path() / "game", std::filesystem::copy_options::recursive);
  return dir.Path() / "game";
}

// The start positions are scanned first and stay in the object, which is why tests may call
// LoadDirectory again later without another scan.
void LoadCampaign(tKVDStructureData& data, const std::filesystem::path& game) {
  data.ScanStartPositions(data.StartPositionPath(game, "campaign.txt"));
  data.LoadDirectory(game);
}

// Each item is the whole "name=value" text, so a comparison covers names, values and order, but
// not the attached integers. Those need IntegerAt.
std::vector<std::string> Items(const tStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i));
  return out;
}

} // namespace

TEST(KVDStruc, CreationBuildsListsTablesAndStringFiles) {
  tKVDStructureData data(Structure);
  // Addresses are compared, here and below, because tables and lists must refer to the very lists
  // the data set owns, not to equal copies.
  EXPECT_EQ(&data.List(ListMaster), &data.List(0));
  EXPECT_EQ(data.List(ListFactions).Count(), 2);
  EXPECT_TRUE(data.List(ListUnitNames).Sorted());
  EXPECT_EQ(data.StringFileCount(), 21);
  // Entries of the parameter list can carry a list of their own: entry 3 points to the projectile
  // names, entry 4 to a list of values.
  EXPECT_EQ(data.List(ListUnitParams).ListAt(3), &data.List(ListProjectileNames));
  EXPECT_EQ(data.List(ListUnitParams).ListAt(4), &data.List(ListUnitParam4Values));
  const tKVDTable& units = data.Table(TableUnits);
  EXPECT_EQ(units.Kind(), KindNamedRows);
  // Three tabs for four columns: the header has one tab fewer than the table has columns.
  EXPECT_EQ(units.HeaderText(), "UNITS\t\t\t");
  EXPECT_EQ(units.Column(2).FieldClass, &tKVDIntField::ClassInfo);
  EXPECT_EQ(units.Column(3).FieldClass, &tKVDEnumSet::ClassInfo);
  EXPECT_EQ(units.Column(3).ValueList, &data.List(ListFactions));
  EXPECT_EQ(data.FieldTypes(TableUnits)->size(), 4u);
  EXPECT_EQ(data.Table(TableBuildings).Kind(), KindLevelRows);
  EXPECT_EQ(data.Table(TableProjectiles).Kind(), KindFixedRows);
  EXPECT_EQ(data.DirectoryOf(data.List(ListStringFiles)), "\\data\\text");
  EXPECT_EQ(data.DirectoryOf(data.List(ListFactions)), "");
  EXPECT_EQ(data.FieldClass(15), &tKVDFloatMatrix::ClassInfo);
  EXPECT_EQ(data.FieldClass(12), &tKVDField::ClassInfo);
}

TEST(KVDStruc, BrokenStructureDescriptionsFail) {
  // Each case spoils one text of the description. Too few entries give a list error, while an
  // entry that cannot be understood gives a conversion error. The hex escapes are raw bytes of the
  // file, which is edited without any decoding.
  struct Case {
    const char* what;
    std::string from, to;
    bool listError; // else a conversion error
  } cases[] = {
      {"master list too short", "Extra36=", "; Extra36=", true},
      {"empty section of list 4", "[Extra4]\r\nx=y\r\n", "[Extra4]\r\n", false},
      {"unknown type name", "=Int\r\n\xD1", "=Integer\r\n\xD1", false},
      {"unknown list name", "EnumSet(Factions)", "EnumSet(Fractions)", false},
      {"missing parenthesis", "EnumSet(Factions)", "EnumSet(Factions", false},
      {"registry too short", "Text7=\xD2\xE5\xEA\xF1\xF2\r\n", "", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto path = EditedStructure(dir, c.from, c.to);
    if (c.listError)
      EXPECT_THROW(tKVDStructureData data(path), EListError) << c.what;
    else
      EXPECT_THROW(tKVDStructureData data(path), EConvertError) << c.what;
  }
  TempDir dir;
  // A description that is not there is reported as a list error, not as a file error.
  EXPECT_THROW(tKVDStructureData data(dir.Path() / "absent.ini"), EListError);
  // Blanks around the list name are ignored; lists 1 to 3 may lack their sections.
  EXPECT_NO_THROW(
      tKVDStructureData data(EditedStructure(dir, "EnumSet(Factions)", "EnumSet( Factions )")));
  EXPECT_NO_THROW(tKVDStructureData data(EditedStructure(dir, "[UnitNames]", "[Unused]")));
}

TEST(KVDStruc, LoadingFillsTheNameListsAndDisplayNames) {
  tKVDStructureData data(Structure);
  LoadCampaign(data, Game);
  // The four rows give three names, since the list is sorted and holds "spear" once.
  EXPECT_EQ(Items(data.List(ListUnitNames)),
            (std::vector<std::string>{"horse=", "ship=", "spear="}));
  const tStringList& units = data.List(ListUnitNames);
  // The integer attached to a name is its row number, and the lookup ignores letter case.
  EXPECT_EQ(units.IntegerAt(units.IndexOfName("SPEAR")), 0) << "the first of two rows named alike";
  EXPECT_EQ(units.IntegerAt(units.IndexOfName("ship")), 3) << "the comment line is no row";
  EXPECT_EQ(data.Table(TableUnits).RowCount(), 4);
  // The value is the number of levels, one more than the count in the row: farm's row starts with
  // 2 and gives 3. The attached integer is again the row number.
  EXPECT_EQ(Items(data.List(ListBuildingNames)), (std::vector<std::string>{"temple=1", "farm=3"}));
  EXPECT_EQ(data.List(ListBuildingNames).IntegerAt(1), 1);
  // One entry for each level: the first has the bare building name, later ones add their number.
  // One level of temple and three of farm make four entries.
  EXPECT_EQ(Items(data.List(ListBuildingLevels)),
            (std::vector<std::string>{W("temple=Храм"), W("farm=Поле"), W("farm2=Ферма"),
                                      W("farm3=Усадьба")}));
  EXPECT_EQ(
      Items(data.List(ListFactions)),
      (std::vector<std::string>{W("none=Никто"), W("all=Все"), W("west=Запад"), W("east=Восток")}));
  EXPECT_EQ(Items(data.List(ListRegions)),
            (std::vector<std::string>{W("valley=Долина"), W("hills=Горы")}));
  EXPECT_EQ(data.StringFile(3).ValueOf("k3"), W("значение 3"));
}

TEST(KVDStruc, TwentyStringFilesLeaveDisplayNamesAlone) {
  TempDir dir;
  // Cutting out the entry for s20.txt leaves 20 of the 21 string files. The load still succeeds,
  // but the faction reads "west=" where the full set gives it a display name.
  tKVDStructureData data(EditedStructure(dir, W("Файл 20=s20.txt\r\n"), ""));
  EXPECT_EQ(data.StringFileCount(), 20);
  LoadCampaign(data, Game);
  EXPECT_EQ(data.List(ListFactions).Item(2), "west=");
}

TEST(KVDStruc, SavedFolderLoadsBackTheSameData) {
  TempDir dir;
  tKVDStructureData data(Structure);
  LoadCampaign(data, Game);
  // Neither "copy" nor "nested" exists yet; saving creates the folders on the way.
  data.SaveDirectory(dir.Path() / "copy" / "nested");
  tKVDStructureData again(Structure);
  // The second object loads the game first and then the saved folder over it, so the rows compared
  // below come from the saved files.
  LoadCampaign(again, CopyOfGame(dir)); // for the start positions
  again.LoadDirectory(dir.Path() / "copy" / "nested");
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(again.Table(t).RowCount(), data.Table(t).RowCount());
    for (int r = 0; r < data.Table(t).RowCount(); ++r)
      EXPECT_EQ(again.Table(t).Row(r).Format(), data.Table(t).Row(r).Format());
  }
  for (int i = 0; i < data.StringFileCount(); ++i)
    EXPECT_EQ(Items(again.StringFile(i).Entries()), Items(data.StringFile(i).Entries()));
  // Nothing changed: every file is a copy of the game's, notes and comments included.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Game / "data"))
    if (entry.is_regular_file())
      EXPECT_EQ(ReadFile(dir.Path() / "copy" / "nested" / "data" /
                         std::filesystem::relative(entry.path(), Game / "data")),
                ReadFile(entry.path()))
          << entry.path();
}

TEST(KVDStruc, NamesDifferingInLetterCaseAreFound) {
  TempDir dir;
  auto game = CopyOfGame(dir);
  // Both the folder and a file change case, so each step of the path has to be matched. The check
  // after saving needs a file system on which data and DATA are different names.
  std::filesystem::rename(game / "data", game / "DATA");
  std::filesystem::rename(game / "DATA" / "units.txt", game / "DATA" / "Units.TXT");
  tKVDStructureData data(Structure);
  LoadCampaign(data, game);
  EXPECT_EQ(data.Table(TableUnits).RowCount(), 4);
  data.SaveDirectory(game);
  EXPECT_FALSE(std::filesystem::exists(game / "data")) << "saving goes into the folder found";
  EXPECT_TRUE(std::filesystem::exists(game / "DATA" / "Units.TXT"));
}

// Everything a folder load sets: the rewritten lists, every table and every string file.
std::vector<std::string> LoadedState(const tKVDStructureData& data) {
  // The order of the parts is fixed, so two states can be compared as plain vectors before and
  // after a load.
  std::vector<std::string> state;
  for (int list : {ListUnitNames, ListBuildingLevels, ListBuildingNames, ListFactions, ListRegions})
    state.push_back(data.List(list).JoinCommaText());
  for (int position = 0; position < 3; ++position)
    state.push_back(data.Table(position).FormatFile());
  for (int i = 0; i < data.StringFileCount(); ++i) state.push_back(data.StringFile(i).FormatFile());
  return state;
}

TEST(KVDStruc, BadDataFoldersFailWithTheirErrorAndChangeNothing) {
  // Each kind stands for one exception type in the switch below: a missing file, a file that
  // cannot be split into its parts, a refused cell, and a last string file without the display
  // names.
  enum Failure { Missing, Malformed, BadCell, NoDisplayNames };
  struct Case {
    const char* file;
    const char* content; // nullptr: the file is removed
    Failure failure;
  } cases[] = {{"projectiles.txt", nullptr, Missing},
               {"buildings.txt", "BUILD\t\t\r\nx\tfarm\t\"a\"\r\n", Malformed},
               {"buildings.txt", "BUILD\t\t\r\n2\tfarm\t\"a,b\"\r\n", Malformed},
               {"buildings.txt", "BUILD\t\t\r\n1\tfarm\t\r\n", Malformed},
               {"buildings.txt", "BUILD\t\t\r\n1\tfarm\t\"a,,b\"\r\n", Malformed},
               {"units.txt", "no header\r\n", Malformed},
               {"units.txt", "UNITS\t\t\t\r\nspear\tx\t100\tall\r\n", BadCell},
               {"text/s20.txt", "[\"k\"]\r\n{\"v\"}\r\n", NoDisplayNames}};
  // In the building cases a count of 2 means three levels, so "a,b" is one name short, and a count
  // of 1 needs two names but gets none. The others have a count that is no number and an empty
  // name between commas.
  for (const Case& c : cases) {
    TempDir dir;
    const auto good = CopyOfGame(dir);
    const auto bad = dir.Path() / "bad";
    // The bad folder is a full copy with one file changed or removed, so nothing else can cause
    // the failure.
    std::filesystem::copy(good, bad, std::filesystem::copy_options::recursive);
    if (c.content)
      WriteFile(bad / "data" / c.file, c.content);
    else
      std::filesystem::remove(bad / "data" / c.file);
    tKVDStructureData data(Structure);
    // The good folder is loaded first to give the object a state worth keeping; a failure on a new
    // object would not show whether old data survives.
    LoadCampaign(data, good);
    const auto before = LoadedState(data);
    switch (c.failure) {
    case Missing:
      EXPECT_THROW(data.LoadDirectory(bad), EInOutError) << c.file;
      break;
    case Malformed:
      EXPECT_THROW(data.LoadDirectory(bad), EConvertError) << c.content;
      break;
    case BadCell:
      EXPECT_THROW(data.LoadDirectory(bad), EKVDTableError) << c.content;
      break;
    case NoDisplayNames:
      EXPECT_THROW(data.LoadDirectory(bad), EListError) << c.file;
      break;
    }
    EXPECT_EQ(LoadedState(data), before) << c.file << ": a failed load changes nothing";
  }
}

// The string files are read beside the tables; a folder broken in both still reports the
// table, which a load reads first.
TEST(KVDStruc, AFolderBrokenTwiceReportsWhatALoadReadsFirst) {
  TempDir dir;
  const auto game = CopyOfGame(dir);
  WriteFile(game / "data" / "units.txt", "UNITS\t\t\t\r\nspear\tx\t100\tall\r\n");
  std::filesystem::remove(game / "data" / "text" / "s20.txt");
  tKVDStructureData data(Structure);
  EXPECT_THROW(LoadCampaign(data, game), EKVDTableError);
}

TEST(KVDStruc, AConversionErrorOfAFailedLoadNamesItsRow) {
  TempDir dir;
  const auto good = CopyOfGame(dir);
  tKVDStructureData data(Structure);
  LoadCampaign(data, good);
  // The second row fails: "lots" stands in column 2, an integer column. The folder was loaded once
  // already, so the object still holds its old rows while the error must describe the new ones.
  WriteFile(good / "data" / "units.txt",
            "UNITS\t\t\t\r\nspear\t0\t100\tall\r\nhorse\t1\tlots\tall\r\n");
  try {
    data.LoadDirectory(good);
    FAIL();
  } catch (const EKVDTableError& e) {
    EXPECT_EQ(e.SourceTable(), &data.Table(TableUnits)) << "not the table read aside, now gone";
    EXPECT_EQ(e.RowName(), "horse");
    EXPECT_NE(data.ConversionMessage(e).find("horse"), std::string::npos);
  }
}

TEST(KVDStruc, FailedSaveReplacesNoFile) {
  TempDir dir;
  tKVDStructureData data(Structure);
  LoadCampaign(data, Game);
  // An old units.txt is in place and a folder sits where s05.txt should go, so the save must fail
  // partway. The old file must survive, no new table may appear and no temporary file may remain:
  // a save replaces everything or nothing.
  auto target = dir.Path() / "target";
  WriteFile(target / "data" / "units.txt", "old");
  std::filesystem::create_directories(target / "data" / "text" / "s05.txt"); // in the way
  EXPECT_THROW(data.SaveDirectory(target), EInOutError);
  EXPECT_EQ(ReadFile(target / "data" / "units.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(target / "data" / "projectiles.txt"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();
}

TEST(KVDStruc, AFolderReadWithItsProblemsKeepsTheBuildingsScannedBeforeABadRow) {
  TempDir dir;
  const std::filesystem::path game = CopyOfGame(dir);
  const std::filesystem::path buildings = game / "data" / "buildings.txt";
  std::string content = ReadFile(buildings);
  // The broken row goes in just before farm. It becomes row 1, as rows count from 0 and temple is
  // row 0. Its first cell "x" is no level count.
  const size_t farm = content.find("2\tfarm");
  ASSERT_NE(farm, std::string::npos);
  content.insert(farm, "x\tbroken\t\"\"\r\n");
  WriteFile(buildings, content);

  tKVDStructureData data(Structure);
  data.ScanStartPositions(data.StartPositionPath(game, "campaign.txt"));
  std::vector<std::string> problems;
  // Unlike LoadDirectory, this hands each problem to the callback and keeps what was read before
  // it. Temple stays in both lists, while farm, after the bad row, is in neither.
  data.DiagnoseDirectory(game,
                         [&](const std::exception& problem, tSeverity,
                             const std::filesystem::path&) { problems.push_back(problem.what()); });
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("buildings.txt, row 1: "), std::string::npos) << problems.front();
  EXPECT_EQ(Items(data.List(ListBuildingNames)), (std::vector<std::string>{"temple=1"}));
  EXPECT_EQ(Items(data.List(ListBuildingLevels)), (std::vector<std::string>{W("temple=Храм")}));
}
