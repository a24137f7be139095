// Committed edits undone and redone byte for byte, patches against contents held in memory, and
// the working row of the table editors.
#include "KVDEdits.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const std::filesystem::path DataFolder = VORKANT_DATA;
const std::filesystem::path Demo = DataFolder / "demo-game";

// Loads the demo game anew from disk on each call, so a test may change its data without touching
// the folder or the data of another test. Two calls give two independent sets in the same state.
std::unique_ptr<tKVDStructureData> LoadDemo() {
  auto data = std::make_unique<tKVDStructureData>(DataFolder / "kvdstruc.ini");
  data->LoadDirectory(Demo);
  return data;
}

// Every file's bytes as a save would write them.
std::vector<std::string> Bytes(const tKVDStructureData& data) {
  std::vector<std::string> files;
  // The tables come first, then the string files by index, so two results compare place by place.
  for (int t = 0; t < 3; ++t) files.push_back(data.Table(t).FormatFile());
  for (int i = 0; i < data.StringFileCount(); ++i) files.push_back(data.StringFile(i).FormatFile());
  return files;
}

// The patch is built in an empty profile and goes through a file: Flush has to come before
// ReadFile, and the folder lives until the text has been read. Contents equal to the base give "".
std::string PatchText(const tKVDStructureData& data, const tKVDContents& base) {
  TempDir dir;
  tIniProfile patch(dir.Path() / "p.kvt", tIniProfile::tStartEmpty{});
  data.MakePatch(base, patch);
  patch.Flush();
  return ReadFile(dir.Path() / "p.kvt");
}

// As above, with the base read from a game folder instead of taken from memory; the two must agree
// for the same base.
std::string PatchText(const tKVDStructureData& data, const std::filesystem::path& base) {
  TempDir dir;
  tIniProfile patch(dir.Path() / "p.kvt", tIniProfile::tStartEmpty{});
  data.MakePatch(base, patch);
  patch.Flush();
  return ReadFile(dir.Path() / "p.kvt");
}

// The place of the first entry that is a sub-list, or -1 when the file holds strings alone; the
// caller asserts on that before using it.
int SubListIndex(const tKVDLocalisation& file) {
  for (int i = 0; i < file.Count(); ++i)
    if (file.SubListAt(i)) return i;
  return -1;
}

} // namespace

TEST(KVDEdits, EveryKindOfChangeIsUndoneToTheVeryBytesAndRedone) {
  auto data = LoadDemo();
  // Taken before anything changes, as the yardstick for Undo.
  const auto original = Bytes(*data);
  tKVDLocalisation& names = data->StringFile(LocUnitNames);
  const std::string key(names.NameAt(0));
  const int list = SubListIndex(data->StringFile(LocFactionStrings));
  ASSERT_GE(list, 0);
  const std::string listName(data->StringFile(LocFactionStrings).NameAt(list));
  const auto items = ItemsOf(*data->StringFile(LocFactionStrings).SubListAt(list));

  tKVDEdit edit;
  // The row is handled as its whole text: " ed" lands at the end of the last cell, so the row
  // differs without a field being parsed.
  std::string row = data->Table(TableProjectiles).Row(2).Format();
  edit.AddRow(TableProjectiles, 2, row, row + " ed");
  edit.AddString(LocUnitNames, key, names.ValueOf(key), "renamed");
  // A before value of nullopt means that the key did not exist, which is not the same as an empty
  // string: Undo has to take the entry out again.
  edit.AddString(LocUnitNames, "brand_new_key", std::nullopt, "new text");
  edit.AddSubList(LocFactionStrings, listName, items, {"one", "two"});
  edit.AddString(LocUnitNames, key, "same", "same"); // no change: not recorded
  EXPECT_EQ(edit.Strings().size(), 2u);

  // The edit has so far been given texts and no data, so this first Redo is what makes the change.
  edit.Redo(*data);
  EXPECT_EQ(data->Table(TableProjectiles).Row(2).Format(), row + " ed");
  EXPECT_EQ(names.ValueOf(key), "renamed");
  EXPECT_EQ(names.ValueOf("brand_new_key"), "new text");
  EXPECT_EQ(ItemsOf(*data->StringFile(LocFactionStrings).SubListAt(list)),
            (std::vector<std::string>{"one", "two"}));
  const auto redone = Bytes(*data);

  edit.Undo(*data);
  EXPECT_EQ(Bytes(*data), original);
  // The byte comparison covers the files as written; this looks at the entries themselves for a
  // leftover of the added key.
  EXPECT_LT(names.Entries().IndexOfName("brand_new_key"), 0);
  edit.Redo(*data);
  EXPECT_EQ(Bytes(*data), redone);
}

TEST(KVDEdits, APatchAppliedIsOneEditBetweenTheContentsBeforeAndAfter) {
  TempDir dir;
  auto edited = LoadDemo();
  edited->Table(TableUnits).Row(4).Field(2).SetIntValue(777);
  edited->StringFile(LocUnitNames).SetValue("added_by_patch", "x");
  // The patch holds the two changes against the demo folder: one cell of row 4 and one new string.
  edited->SavePatch(Demo, dir.Path() / "p.kvt", nullptr);

  auto data = LoadDemo();
  const auto original = Bytes(*data);
  // The copy has to be made before LoadPatch, which changes the data in place; afterwards it is
  // the one record in memory of the state before.
  const tKVDContents before = data->CopyContents();
  EXPECT_EQ(PatchText(*data, before), "");
  data->LoadPatch(dir.Path() / "p.kvt");
  const auto patched = Bytes(*data);
  // Against the contents held in memory as against the folder they came from.
  EXPECT_EQ(PatchText(*data, before), PatchText(*data, Demo));

  // Nothing recorded the patch as it was applied: the edit comes from comparing the two states, so
  // rows and files that stayed equal must not appear in it.
  const tKVDEdit edit = tKVDEdit::Between(before, *data);
  ASSERT_EQ(edit.Rows().size(), 1u);
  EXPECT_EQ(edit.Rows()[0].Table, TableUnits);
  EXPECT_EQ(edit.Rows()[0].Row, 4);
  ASSERT_EQ(edit.StringFiles().size(), 1u);
  EXPECT_TRUE(edit.TouchesStringFile(LocUnitNames));
  edit.Undo(*data);
  EXPECT_EQ(Bytes(*data), original);
  edit.Redo(*data);
  EXPECT_EQ(Bytes(*data), patched);
}

TEST(KVDEdits, AWorkingRowIsAcceptedAsOneRowChange) {
  auto data = LoadDemo();
  tKVDWorkingRow working;
  // Binding picks the table but no row, hence the null Current until SetCurrent.
  working.Bind(*data, TableUnits);
  EXPECT_EQ(working.Current(), nullptr);
  working.SetCurrent(5);
  working.Revert();
  EXPECT_FALSE(working.Changed());
  EXPECT_TRUE(working.Accepted().Empty());

  const std::string before = data->Table(TableUnits).Row(5).Format();
  working.Row().Field(2).SetIntValue(4321);
  EXPECT_TRUE(working.Changed());
  const tKVDEdit edit = working.Accepted();
  ASSERT_EQ(edit.Rows().size(), 1u);
  EXPECT_EQ(edit.Rows()[0].Before, before);
  // Once the accepted row stands in the table, the working row equals it again, so Changed turns
  // false with no call on the working row itself.
  edit.Redo(*data);
  EXPECT_FALSE(working.Changed());
  EXPECT_EQ(data->Table(TableUnits).Row(5).Field(2).GetText(), "4321");

  // A conversion error of the working row learns the current row's place.
  EKVDTableError error = EKVDTableError::CreateForValue("q", EKVDTableError::ReasonBadValue);
  // The error was made from a value alone; Locate fills in the row index, row name and file name.
  working.Locate(error);
  EXPECT_EQ(error.RowIndex(), 5);
  EXPECT_EQ(error.RowName(), data->Table(TableUnits).RowName(5));
  EXPECT_EQ(error.FileName(), "ab_units.txt");
}

TEST(KVDEdits, AWorkingRowLetsGoOfARowThatChangedItsPlace) {
  auto data = LoadDemo();
  tKVDWorkingRow working;
  working.Bind(*data, TableUnits);
  working.SetCurrent(0);
  ASSERT_NE(working.Current(), nullptr);
  // Another row's name at the same position: not the row the editor showed.
  tKVDTable& units = data->Table(TableUnits);
  // Position 0 is still a valid index, so a check of the range alone would go on showing, and
  // later overwrite, a row of another name.
  units.Row(0).Field(0).SetText(units.Row(1).Field(0).GetText() + "_moved");
  EXPECT_EQ(working.Current(), nullptr);
  EXPECT_FALSE(working.CurrentPosition());
  EXPECT_TRUE(working.Accepted().Empty());
  // RowCount is one past the last index and leaves no current row, instead of failing.
  working.SetCurrent(data->Table(TableUnits).RowCount());
  EXPECT_EQ(working.Current(), nullptr);
}
