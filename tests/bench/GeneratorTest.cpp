/*
 * Tests the generators of benchmark data by reading their output back with the library's own
 * loaders: data sets through tKVDStructureData, string files through tKVDLocalisation. Each test
 * writes into a TempDir of its own, so no output passes from one test to another. Sizes are
 * compared with the demo game or with the number asked for, and edits are checked by carrying them
 * over to the unedited data and looking for what still differs.
 */
#include "Generator.h"

#include "KVDStruc.h"
#include "TestFiles.h"
#include "UnitColumns.h"

#include <gtest/gtest.h>

using namespace vorkant;
using namespace vorkant::bench;

namespace {

// Rows in table order as text, so that rows of two separately loaded tables can be compared. An
// empty table gives an empty vector, so a caller that takes [0] needs a table with a row.
std::vector<std::string> RowTexts(const tKVDTable& table) {
  std::vector<std::string> rows;
  for (int r = 0; r < table.RowCount(); ++r) rows.push_back(table.Row(r).Format());
  return rows;
}

} // namespace

TEST(Generator, ScaledDataSetLoadsWithEveryRowCopied) {
  TempDir dir;
  GenerateDataSet(dir.Path() / "x3", {.Scale = 3, .UnitRows = 0, .Seed = 7, .EditShare = 0});
  tKVDStructureData demo(StructureFile()), scaled(StructureFile());
  demo.LoadDirectory(DemoGameFolder());
  scaled.LoadDirectory(dir.Path() / "x3");
  for (int position = 0; position < 3; ++position)
    EXPECT_EQ(scaled.Table(position).RowCount(), 3 * demo.Table(position).RowCount()) << position;
  for (int i = 0; i < demo.StringFileCount(); ++i)
    EXPECT_EQ(scaled.StringFile(i).Count(), 3 * demo.StringFile(i).Count()) << i;
  // The first copy is the demo game itself.
  EXPECT_EQ(RowTexts(scaled.Table(TableUnits))[0], RowTexts(demo.Table(TableUnits))[0]);
  // Every copied unit has the texts of the unit it copies, under its own name.
  const tKVDTable& units = scaled.Table(TableUnits);
  for (int r = 0; r < units.RowCount(); ++r)
    for (tUnitText text : {tUnitText::Singular, tUnitText::Plural, tUnitText::Description})
      EXPECT_NE(UnitText(scaled, units.RowName(r), text), "") << units.RowName(r);
}

TEST(Generator, UnitTableTakesTheRowsAsked) {
  TempDir dir;
  GenerateDataSet(dir.Path() / "set", {.Scale = 1, .UnitRows = 500, .Seed = 7, .EditShare = 0});
  tKVDStructureData data(StructureFile());
  data.LoadDirectory(dir.Path() / "set");
  EXPECT_EQ(data.Table(TableUnits).RowCount(), 500);
  // The list of unit names has to grow with the table, one entry to a row.
  EXPECT_EQ(data.List(ListUnitNames).Count(), 500);
}

TEST(Generator, SameSeedSameBytesOtherSeedOtherOrder) {
  TempDir dir;
  // The first element spells out the pair type that the other two take. The seed is an int here
  // and needs the cast, since braces refuse a narrowing conversion.
  for (auto [name, seed] : {std::pair{"a", 1}, {"b", 1}, {"c", 2}})
    GenerateDataSet(dir.Path() / name,
                    {.Scale = 4, .UnitRows = 0, .Seed = std::uint64_t(seed), .EditShare = 0.1});
  const std::filesystem::path units = "data/ab_units.txt";
  EXPECT_EQ(ReadFile(dir.Path() / "a" / units), ReadFile(dir.Path() / "b" / units));
  EXPECT_NE(ReadFile(dir.Path() / "a" / units), ReadFile(dir.Path() / "c" / units));
}

TEST(Generator, PatchOfTheEditedSetTurnsTheBaseIntoIt) {
  TempDir dir;
  const std::filesystem::path base = dir.Path() / "base", edited = dir.Path() / "edited";
  GenerateDataSet(base, {.Scale = 2, .UnitRows = 0, .Seed = 5, .EditShare = 0});
  // Scale and seed are those of the base, so the edits are the one difference between the two
  // sets.
  GenerateDataSet(edited, {.Scale = 2, .UnitRows = 0, .Seed = 5, .EditShare = 0.2});
  tKVDStructureData modded(StructureFile()), patched(StructureFile());
  modded.LoadDirectory(edited);
  modded.SavePatch(base, dir.Path() / "mod.kvt", nullptr);
  // Without this check a generator that edits nothing would pass: both patches would simply be
  // empty.
  EXPECT_FALSE(tIniProfile(dir.Path() / "mod.kvt").SectionNames().empty());
  patched.LoadDirectory(base);
  patched.LoadPatch(dir.Path() / "mod.kvt");
  patched.SaveDirectory(dir.Path() / "patched");
  // Patched and edited data now hold the same values, whatever the texts that write them.
  modded.SavePatch(dir.Path() / "patched", dir.Path() / "rest.kvt", nullptr);
  EXPECT_EQ(tIniProfile(dir.Path() / "rest.kvt").SectionNames(), std::vector<std::string>{});
}

TEST(Generator, StringFileLoadsAndItsEditsApply) {
  TempDir dir;
  GenerateStringFile(dir.Path() / "base.txt", {.Entries = 3000, .Seed = 9, .EditShare = 0});
  GenerateStringFile(dir.Path() / "edited.txt", {.Entries = 3000, .Seed = 9, .EditShare = 0.1});
  tKVDLocalisation base, edited;
  base.LoadFromFile(dir.Path() / "base.txt");
  edited.LoadFromFile(dir.Path() / "edited.txt");
  EXPECT_EQ(base.Count(), 3000);
  tKVDDifference difference;
  edited.Difference(base, difference);
  EXPECT_GT(difference.Entries().Count(), 0);
  base.Apply(difference.Entries());
  // The same object is filled a second time. The count of 0 needs both a complete Apply and a
  // Difference that drops its earlier entries.
  edited.Difference(base, difference);
  EXPECT_EQ(difference.Entries().Count(), 0);
}

TEST(Generator, LongSubListLoadsAsOneSubList) {
  TempDir dir;
  GenerateLongSubList(dir.Path() / "list.txt", 5000, 9);
  tKVDLocalisation file;
  file.LoadFromFile(dir.Path() / "list.txt");
  // An assertion that ends the test, because SubListAt(0) needs an entry to look at.
  ASSERT_EQ(file.Count(), 1);
  EXPECT_EQ(file.SubListAt(0)->Count(), 5000);
}
