// The bundled demo game through the whole data set: load, save, patch and apply.
#include "Codec.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace vorkant;

namespace {

// Loads the demo tree into data objects, changes them or copies of the files, and compares what
// saving, patching and reloading give. A patch holds the difference between loaded data and a base
// folder, so the round trips use two objects: one is edited and saved as a patch, and a freshly
// loaded one takes it. The demo folder is the common base and is read, not written; output and
// damaged copies go into a temporary folder of each test.
const std::filesystem::path DataFolder = VORKANT_DATA;
const std::filesystem::path Structure = DataFolder / "kvdstruc.ini";
const std::filesystem::path Demo = DataFolder / "demo-game";

// Literals here are UTF-8 while the game data is Windows-1251, so non-ASCII texts must pass
// through this before they are stored in it.
std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

// Each call gives an object of its own, so edits to one never show in another. A failed load
// leaves as an exception, which the broken-base test relies on.
std::unique_ptr<tKVDStructureData> LoadDemo(const std::filesystem::path& folder = Demo) {
  auto data = std::make_unique<tKVDStructureData>(Structure);
  data->LoadDirectory(folder);
  return data;
}

// The row lines of a table file as the reader sees them: continuation lines joined by LF.
std::vector<std::string> RowLinesOf(const tKVDTable& table) {
  std::vector<std::string> lines;
  for (int r = 0; r < table.RowCount(); ++r) lines.push_back(table.Row(r).Format());
  return lines;
}

// Changes one cell of each kind of field in the row, through the typed operations. The columns
// before firstEdited stay: the row's name, and what the pre-scans read (a building's level count
// and level names).
void EditEveryKindOfCell(tKVDTableRow& row, int firstEdited) {
  for (int c = firstEdited; c < row.FieldCount(); ++c) {
    tKVDField& field = row.Field(c);
    const tKVDFieldClass& cls = field.Class();
    // A class is recognised by the address of its ClassInfo, which matches that exact class. The
    // Is tests further down also take derived classes, so a kind that needs its own edit must be
    // caught before them.
    if (&cls == &tKVDIntField::ClassInfo) {
      field.SetIntValue(field.IntValue() + 1);
    } else if (&cls == &tKVDFloatField::ClassInfo) {
      field.SetRealValue(field.RealValue() + 0.5);
    } else if (&cls == &tKVDEnumField::ClassInfo) {
      // The modulo keeps the index inside the value list: with three values, index 2 goes to 0.
      field.SetIntValue((field.IntValue() + 1) % field.ValueList()->Count());
    } else if (&cls == &tKVDBuildSet::ClassInfo) {
      auto& set = dynamic_cast<tKVDBuildSet&>(field);
      // The group is a copy, so the flipped bit reaches the field through SetGroup alone.
      tKVDEnumItems group = set.GetGroup(0);
      group.flip(1);
      set.SetGroup(0, group);
    } else if (&cls == &tKVDEnumSet::ClassInfo) {
      auto& set = dynamic_cast<tKVDEnumSet&>(field);
      tKVDEnumItems members = set.Members();
      members.flip(0);
      set.SetMembers(members);
    } else if (&cls == &tKVDFloatMatrix::ClassInfo) {
      auto& matrix = dynamic_cast<tKVDFloatMatrix&>(field);
      if (matrix.RowCount() > 0 && matrix.ColumnCount() > 0) matrix.SetCell(0, 0, 0.125);
    } else if (field.Is(tKVDFloatList::ClassInfo)) {
      auto& list = dynamic_cast<tKVDFloatList&>(field);
      // The last item is changed here and the first one in the integer lists, so that both ends of
      // a list are covered.
      if (list.Count() > 0)
        list.SetRealItem(list.Count() - 1, list.GetRealItem(list.Count() - 1) + 0.25);
    } else if (field.Is(tKVDIntList::ClassInfo)) {
      auto& list = dynamic_cast<tKVDIntList&>(field);
      // Ship info and unit parameters arrive here as kinds of integer list. One without a ship
      // name, or with empty parameters, is left alone even if its count is above zero.
      bool noShip =
          &cls == &tKVDShipInfo::ClassInfo && dynamic_cast<tKVDShipInfo&>(field).ShipName().empty();
      bool emptyParams =
          &cls == &tKVDUnitParams::ClassInfo && dynamic_cast<tKVDUnitParams&>(field).IsEmpty();
      if (list.Count() > 0 && !noShip && !emptyParams) list.SetItem(0, list.GetItem(0) + 1);
    } else {
      field.SetText(field.GetText() + " ed");
    }
  }
}

// Walks the files of a, so a file found only in b goes unnoticed. To show that two folders hold
// the same set, call it a second time with the folders swapped.
void ExpectSameFiles(const std::filesystem::path& a, const std::filesystem::path& b) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    auto other = b / std::filesystem::relative(entry.path(), a);
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(other)) << other;
  }
}

} // namespace

TEST(DemoGame, LoadsAndSavesBackItsRowsAndStrings) {
  TempDir dir;
  auto data = LoadDemo();
  // Lower bounds let the demo grow, yet keep an empty load from passing the comparisons below with
  // nothing to compare.
  EXPECT_GE(data->Table(TableUnits).RowCount(), 150);
  EXPECT_GE(data->Table(TableBuildings).RowCount(), 40);
  EXPECT_GE(data->Table(TableProjectiles).RowCount(), 25);
  EXPECT_GE(data->StringFileCount(), 21);
  data->SaveDirectory(dir.Path());
  auto again = LoadDemo(dir.Path());
  for (int t = 0; t < 3; ++t) EXPECT_EQ(RowLinesOf(again->Table(t)), RowLinesOf(data->Table(t)));
  for (int i = 0; i < data->StringFileCount(); ++i) {
    const tStringList& a = data->StringFile(i).Entries();
    const tStringList& b = again->StringFile(i).Entries();
    // Stops the test on unequal counts, since the loop indexes both lists by the count of the
    // first.
    ASSERT_EQ(a.Count(), b.Count());
    for (int e = 0; e < a.Count(); ++e) {
      EXPECT_EQ(a.Item(e), b.Item(e));
      if (a.ListAt(e)) {
        EXPECT_EQ(a.ListAt(e)->JoinCommaText(), b.ListAt(e)->JoinCommaText());
      }
    }
  }
  // Nothing changed: every file comes back byte for byte, comments and notes included.
  int files = 0;
  // This walk covers the files that were written; one that was left out shows in the count below,
  // which expects three tables and each string file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(ReadFile(entry.path()),
              ReadFile(Demo / std::filesystem::relative(entry.path(), dir.Path())))
        << entry.path();
  }
  EXPECT_EQ(files, 3 + data->StringFileCount());
}

TEST(DemoGame, PatchOfEditsAppliedToTheBaseGivesTheEditedData) {
  TempDir dir;
  auto edited = LoadDemo();
  EditEveryKindOfCell(edited->Table(TableProjectiles).Row(3), 1);
  EditEveryKindOfCell(edited->Table(TableBuildings).Row(5), 3);
  EditEveryKindOfCell(edited->Table(TableUnits).Row(7), 1);
  // A changed cell that spans two lines, as a continuation row does.
  tKVDTableRow& unit = edited->Table(TableUnits).Row(9);
  unit.Field(unit.FieldCount() - 1).SetText("note),\nsecond line");
  tKVDLocalisation& names = edited->StringFile(LocUnitNames);
  // These entries would be damaged by trimming, by splitting at the last equals sign, or by
  // matching names without regard to case.
  names.SetValue(names.NameAt(0), "  padded both sides  ");
  names.SetValue(names.NameAt(1), "a=b=c");
  names.SetValue("CaseKey", "upper");
  names.SetValue("casekey", "lower");
  tKVDLocalisation& factions = edited->StringFile(LocFactionStrings);
  // The sub-list is edited in place through its pointer, so the name must exist in the file.
  tStringList& items = *factions.SubListAt(factions.Entries().IndexOfName("_factions_xzy"));
  // The comma inside an item must not split it when the list is written as comma text. The first,
  // last and appended items cover both ends and a list that has grown.
  items.SetItem(0, W("Первое, с запятой"));
  items.SetItem(items.Count() - 1, W("Последнее, тоже"));
  items.Add("appended item");

  auto patch = dir.Path() / "edits.kvt";
  // The same edited object is saved twice: as a patch against the demo, and in full as the result
  // the patched copy must reproduce.
  edited->SavePatch(Demo, patch, nullptr);
  edited->SaveDirectory(dir.Path() / "edited");

  auto patched = LoadDemo();
  patched->LoadPatch(patch);
  patched->SaveDirectory(dir.Path() / "patched");
  // Both directions are needed, as each call sees the files of its first folder.
  ExpectSameFiles(dir.Path() / "edited", dir.Path() / "patched");
  ExpectSameFiles(dir.Path() / "patched", dir.Path() / "edited");

  std::string text = ReadFile(patch);
  // A row with a line feed in a cell is written to a section of its own kind.
  EXPECT_NE(text.find("[multiline_table_ab_units.txt]"), std::string::npos);
  EXPECT_NE(text.find("CaseKey=\"upper\""), std::string::npos);
  EXPECT_NE(text.find("casekey=\"lower\""), std::string::npos);
}

// Applied and saved back into its folder, a patch changes the lines of the rows it names and
// the string file it names; every other file keeps its bytes and its time.
TEST(DemoGame, APatchAppliedChangesOnlyWhatItNames) {
  namespace fs = std::filesystem;
  TempDir dir;
  const fs::path game = dir.Path() / "game";
  fs::copy(Demo, game, fs::copy_options::recursive);
  // A full day back, so that a rewritten file stands out however coarse the file system's clock
  // is.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : fs::recursive_directory_iterator(game))
    if (entry.is_regular_file()) fs::last_write_time(entry.path(), old);

  auto edited = LoadDemo(game);
  edited->Table(TableUnits).Row(7).Field(2).SetIntValue(4321);
  edited->StringFile(LocUnitNames).SetValue("patched_key", "x");
  edited->SavePatch(game, dir.Path() / "p.kvt", nullptr);
  // A fresh load, so that the patch is the sole source of the changes saved below.
  auto data = LoadDemo(game);
  data->LoadPatch(dir.Path() / "p.kvt");
  data->SaveDirectory(game);

  const std::string unitsFile = "data/ab_units.txt";
  const std::string namesFile = "data/text/" + data->StringFileName(LocUnitNames);
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), game).generic_string();
    if (name == unitsFile || name == namesFile) continue;
    EXPECT_EQ(fs::last_write_time(entry.path()), old) << name;
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(Demo / name)) << name;
  }
  std::string expected = ReadFile(Demo / unitsFile);
  // The tab after the name keeps a row whose name merely starts the same from matching.
  const std::string row = data->Table(TableUnits).RowName(7) + "\t";
  // Starting at the row's name, the inner search finds the tab that ends column 0 and the outer
  // one the tab that ends column 1, so cost is the tab just before column 2, the field set to 4321
  // above.
  const size_t cost = expected.find('\t', expected.find('\t', expected.find("\n" + row) + 1) + 1);
  expected.replace(cost + 1, expected.find('\t', cost + 1) - cost - 1, "4321");
  // Comparing the whole file also covers the comments, line ends and all the other rows.
  EXPECT_EQ(ReadFile(game / unitsFile), expected);
  EXPECT_EQ(LoadDemo(game)->StringFile(LocUnitNames).ValueOf("patched_key"), "x");
}

TEST(DemoGame, PatchOfIdenticalDataHasNoSection) {
  TempDir dir;
  auto patch = dir.Path() / "same.kvt";
  // Old content is put there first to show that saving replaces the file and does not add to it.
  WriteFile(patch, "[table_ab_units.txt]\r\nold=1\r\n");
  LoadDemo()->SavePatch(Demo, patch, nullptr);
  EXPECT_EQ(ReadFile(patch), "");
  tStringList description;
  description.Add("first line");
  description.Add("second, line");
  LoadDemo()->SavePatch(Demo, patch, &description);
  // Each description line is quoted, so the comma within the second one does not make a third.
  EXPECT_EQ(ReadFile(patch), "[Description]\r\nDescription=\"first line\",\"second, line\"\r\n");
}

TEST(DemoGame, FailedPatchSaveKeepsThePreviousPatch) {
  TempDir dir;
  auto patch = dir.Path() / "keep.kvt";
  WriteFile(patch, "[loc_menu.txt]\r\nk=\"v\"\r\n");
  auto data = LoadDemo();
  // The missing base must be noticed before the existing patch file is touched.
  EXPECT_THROW(data->SavePatch(dir.Path() / "no-such-base", patch, nullptr), EInOutError);
  EXPECT_EQ(ReadFile(patch), "[loc_menu.txt]\r\nk=\"v\"\r\n");
}

// The base's files are read side by side, yet the failure named is the one a load of the base,
// which reads them in turn, names first: the table's before a string file's.
TEST(DemoGame, APatchAgainstABrokenBaseNamesTheFirstFailureOfItsLoad) {
  const auto breakMissiles = [](const std::filesystem::path& game) {
    const auto missiles = game / "data" / "ab_missiles.txt";
    std::string text = ReadFile(missiles);
    // Adding 2 steps over the CR and LF to the start of the line after the MISSILE_TYPES one; the
    // cell after that line's first tab then gets a word its value list does not hold.
    const size_t row = text.find("\r\n", text.find("MISSILE_TYPES")) + 2;
    const size_t cell = text.find('\t', row) + 1;
    WriteFile(missiles, text.replace(cell, text.find('\t', cell) - cell, "catapult"));
  };
  const auto breakStrings = [](const std::filesystem::path& game) {
    // Appending keeps the file's valid entries and adds one whose brace is never closed.
    std::ofstream(game / "data" / "text" / "battle.txt", std::ios::binary | std::ios::app)
        << "{\"unclosed\r\n";
  };
  // With both files broken the table's failure must win; with the strings alone broken, theirs
  // must still come through.
  const std::vector<std::vector<std::function<void(const std::filesystem::path&)>>> cases = {
      {breakMissiles, breakStrings}, {breakStrings}};
  for (const auto& breaks : cases) {
    TempDir dir;
    const auto base = dir.Path() / "base";
    std::filesystem::copy(Demo, base, std::filesystem::copy_options::recursive);
    for (const auto& breakFile : breaks) breakFile(base);
    // The expected message is taken from a real load, so the test compares the two paths and does
    // not depend on the wording.
    std::string loadFailure;
    try {
      LoadDemo(base);
    } catch (const std::exception& e) {
      loadFailure = e.what();
    }
    ASSERT_FALSE(loadFailure.empty());
    try {
      LoadDemo()->SavePatch(base, dir.Path() / "p.kvt", nullptr);
      ADD_FAILURE() << loadFailure;
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), loadFailure);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "p.kvt"));
  }
}

TEST(DemoGame, PatchesSkipWhatTheyCannotPlace) {
  TempDir dir;
  auto data = LoadDemo();
  const tKVDTable& units = data->Table(TableUnits);
  std::string before = units.Row(0).Format();
  std::string name = units.RowName(0);
  auto patch = dir.Path() / "p.kvt";
  // Three things without a place: an unknown row in a known table, a known row name in an unknown
  // table, and an unknown string file.
  WriteFile(patch, "[table_ab_units.txt]\r\nno_such_unit=" + std::string(UnchangedMarker) +
                       "\t9\r\n[table_unknown.txt]\r\n" + name +
                       "=x\r\n[loc_unknown.txt]\r\nk=\"v\"\r\n");
  data->LoadPatch(patch);
  EXPECT_EQ(units.Row(0).Format(), before);
  data->LoadPatch(dir.Path() / "absent.kvt"); // reads as an empty patch
  EXPECT_EQ(units.Row(0).Format(), before);
}

TEST(DemoGame, BrokenPatchesFailWithTheirPlace) {
  TempDir dir;
  auto data = LoadDemo();
  std::string name = data->Table(TableUnits).RowName(2);
  auto patch = dir.Path() / "p.kvt";
  // The marker fills the first cell, so the bad text lands in the second, which is column 1
  // counted from zero.
  WriteFile(patch, "[table_ab_units.txt]\r\n" + name + "=" + std::string(UnchangedMarker) +
                       "\tnot-a-number\r\n");
  try {
    data->LoadPatch(patch);
    FAIL();
  } catch (const EKVDTableError& e) {
    EXPECT_EQ(e.ColumnIndex(), 1);
    EXPECT_EQ(e.RowIndex(), 2);
    EXPECT_EQ(e.ValueText(), "not-a-number");
    EXPECT_NE(data->ConversionMessage(e).find(name), std::string::npos);
  }
  WriteFile(patch, "[table_ab_units.txt]\r\n" + name + "=" + std::string(UnchangedMarker) + "\t5");
  EXPECT_THROW(data->LoadPatch(patch), EConvertError) << "a last line without its line end";

  // More levels than the row names: the saved file would not load again.
  const tKVDTable& buildings = data->Table(TableBuildings);
  const std::string building = buildings.Row(0).Format();
  // The first cell is the highest level counted from zero, so 9 asks for ten levels.
  WriteFile(patch, "[table_ab_buildings.txt]\r\n" + buildings.RowName(0) + "=9\r\n");
  try {
    data->LoadPatch(patch);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("fewer level names than 10 levels"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(buildings.Row(0).Format(), building) << "the row is restored";
}

TEST(DemoGame, ConversionMessageNamesFileRowFieldTypeAndValue) {
  struct Case {
    int column;
    const char* value;
    const char* type; // as the message shows it
  } cases[] = {{2, "big", "Целое число"}, {1, "catapult", "Значение из списка (Виды снарядов)"}};
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::copy(Demo, dir.Path() / "game", std::filesystem::copy_options::recursive);
    auto missiles = dir.Path() / "game" / "data" / "ab_missiles.txt";
    // Replace one cell of the first row.
    std::string text = ReadFile(missiles);
    // The first data row is wanted, since the message below is expected to name entry 0 of the
    // projectile list; comment lines after the heading are therefore passed over.
    size_t cell = text.find("\r\n", text.find("MISSILE_TYPES")) + 2;
    while (text[cell] == ';') cell = text.find("\r\n", cell) + 2;
    // Each step moves just past one tab: for column 2, two steps reach the third cell.
    for (int k = 0; k < c.column; ++k) cell = text.find('\t', cell) + 1;
    text.replace(cell, text.find('\t', cell) - cell, c.value);
    WriteFile(missiles, text);
    // Built here and not through LoadDemo, because the object must outlive the failed load:
    // ConversionMessage is asked of it afterwards.
    tKVDStructureData data(Structure);
    try {
      data.LoadDirectory(dir.Path() / "game");
      ADD_FAILURE() << c.value;
    } catch (const EKVDTableError& e) {
      EXPECT_EQ(Win1251ToUtf8(data.ConversionMessage(e)),
                "Ошибка преобразования данных игры\r\n Файл: " + PathText(missiles) +
                    "\r\n "
                    "C" // a Latin letter, as the game's own message has it
                    "трока: " +
                    std::string(data.List(ListProjectileNames).NameAt(0)) + "\r\n Поле: " +
                    Win1251ToUtf8(data.List(ListProjectileFields).NameAt(c.column)) +
                    "\r\n Тип: " + c.type + "\r\n Значение: " + c.value);
    }
  }
}
