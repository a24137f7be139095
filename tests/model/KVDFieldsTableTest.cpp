/*
 * Checks the registry that maps type positions to field classes, and a whole table built from
 * those classes. The fixture table has a column for each class the registry binds, so loading,
 * saving, differences and patches run through them side by side. The tests on cells start from a
 * fresh load of that fixture and compare written text, because the text is what ends up in game
 * files and patches. Helpers such as As, Lists and W come from the shared field checks.
 */
#include "FieldChecks.h"
#include "TestFiles.h"

using namespace fieldchecks;

TEST(KVDFieldsRegistry, BindsTypePositionsToClasses) {
  // Indexed by type position. Several positions share the plain tKVDField, so the class alone does
  // not tell the position.
  const tKVDFieldClass* expected[] = {
      &tKVDField::ClassInfo,       &tKVDIntField::ClassInfo, &tKVDFloatField::ClassInfo,
      &tKVDEnumField::ClassInfo,   &tKVDEnumSet::ClassInfo,  &tKVDIntParams::ClassInfo,
      &tKVDFloatParams::ClassInfo, &tKVDBuildSet::ClassInfo, &tKVDUnitParams::ClassInfo,
      &tKVDShipInfo::ClassInfo,    &tKVDIntList::ClassInfo,  &tKVDFloatList::ClassInfo,
      &tKVDField::ClassInfo,       &tKVDField::ClassInfo,    &tKVDField::ClassInfo,
      &tKVDFloatMatrix::ClassInfo, &tKVDField::ClassInfo,    &tKVDField::ClassInfo,
      &tKVDField::ClassInfo};
  // Ties the list to the registry's size: a position added there stops the build until it is given
  // its class here.
  static_assert(std::size(expected) == RegistryFieldClassCount);
  for (int p = 0; p < RegistryFieldClassCount; ++p) {
    ASSERT_EQ(RegistryFieldClass(p), expected[p]) << p;
    // The created object has to report the very class it was asked from; the addresses are
    // compared, not the names.
    EXPECT_EQ(&RegistryFieldClass(p)->Create()->Class(), expected[p]) << p;
  }
  // Positions just outside both ends give null, not an exception.
  EXPECT_EQ(RegistryFieldClass(RegistryFieldClassCount), nullptr);
  EXPECT_EQ(RegistryFieldClass(-1), nullptr);

  // The families the editors ask for.
  struct Family {
    const tKVDFieldClass* member;
    const tKVDFieldClass* family;
    bool belongs;
  } families[] = {{&tKVDFloatParams::ClassInfo, &tKVDFloatList::ClassInfo, true},
                  {&tKVDFloatParams::ClassInfo, &tKVDIntList::ClassInfo, true},
                  {&tKVDUnitParams::ClassInfo, &tKVDIntParams::ClassInfo, true},
                  {&tKVDShipInfo::ClassInfo, &tKVDIntList::ClassInfo, true},
                  {&tKVDEnumField::ClassInfo, &tKVDIntField::ClassInfo, true},
                  {&tKVDBuildSet::ClassInfo, &tKVDEnumSet::ClassInfo, true},
                  {&tKVDFloatMatrix::ClassInfo, &tKVDFloatList::ClassInfo, false},
                  {&tKVDIntParams::ClassInfo, &tKVDFloatList::ClassInfo, false}};
  // A family need not be a single chain: tKVDFloatParams counts as a float list and as an int
  // list, while tKVDFloatMatrix is no float list in spite of its name.
  for (const Family& f : families)
    EXPECT_EQ(f.member->InheritsFrom(*f.family), f.belongs) << f.member->Name;
}

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "fields";

// A level table with a column of every registry class, loaded from the fixture.
struct FieldsTable {
  // Declared before the table, which is given its address: members are built in this order and
  // destroyed in reverse, so the names outlive the table.
  tStringList rowNames;
  tKVDTable table;

  FieldsTable() : table("FIELDS", Columns(), &rowNames, KindLevelRows) {
    rowNames.SetSorted(true);
    // The row number travels with each name as its object, because the sorted list puts the names
    // in another order than the rows.
    int r = 0;
    for (const char* name : {"ферма", "казарма", "стены"})
      rowNames.AddWithObject(W(name) + "=", r++);
    table.LoadFromFile(Fixtures / "table.txt");
  }

  static std::shared_ptr<tKVDFieldTypeArr> Columns() {
    const ValueLists& l = Lists();
    // Pairs of type position and value list, in column order. The first two are swapped, and from
    // column 2 to column 11 the column number equals the position; column 12 is the matrix at
    // position 15.
    const std::pair<int, const tStringList*> positions[] = {
        {1, nullptr},  {0, nullptr},  {2, nullptr},      {3, &l.kinds},     {4, &l.factions},
        {5, &l.stats}, {6, &l.stats}, {7, &l.buildings}, {8, &l.unitStats}, {9, nullptr},
        {10, nullptr}, {11, nullptr}, {15, &l.resources}};
    auto columns = std::make_shared<tKVDFieldTypeArr>();
    for (auto [position, list] : positions)
      columns->push_back({RegistryFieldClass(position), list});
    return columns;
  }

  tKVDField& Cell(int row, int column) { return table.Row(row).Field(column); }
};

} // namespace

TEST(KVDFieldsTable, ATableOfEveryClassSavesByteForByte) {
  FieldsTable fx;
  ASSERT_EQ(fx.table.RowCount(), 3);
  EXPECT_EQ(fx.Cell(1, 12).Count(), 5) << "the level count sizes the matrix";
  TempDir dir;
  fx.table.SaveToFile(dir.Path() / "table.txt");
  EXPECT_EQ(ReadFile(dir.Path() / "table.txt"), ReadFile(Fixtures / "table.txt"));
}

TEST(KVDFieldsTable, DifferenceAppliedToTheBaseReproducesTheReportedCells) {
  FieldsTable base, current, copy;
  // A set holding just the member k.
  auto member = [](int k) { return tKVDEnumItems().set(static_cast<std::size_t>(k)); };
  // Each change below touches one element of one cell, so the expected texts show how finely each
  // class reports a change.
  current.Cell(0, 2).SetRealValue(2.5);
  current.Cell(0, 3).SetIntValue(2);
  As<tKVDIntParams>(current.Cell(0, 5)).SetItem(1, 6);
  As<tKVDUnitParams>(current.Cell(0, 8)).SetItem(2, 0);
  As<tKVDIntList>(current.Cell(0, 10)).SetItem(4, 9);
  As<tKVDFloatList>(current.Cell(0, 11)).SetRealItem(0, 0.25);
  As<tKVDFloatMatrix>(current.Cell(0, 12)).SetCell(1, 0, 0.125);
  As<tKVDEnumSet>(current.Cell(1, 4)).SetMembers(member(2));
  As<tKVDBuildSet>(current.Cell(1, 7)).SetGroup(1, member(2));
  As<tKVDShipInfo>(current.Cell(1, 9)).SetItem(0, 11);
  As<tKVDFloatParams>(current.Cell(2, 6)).SetRealItem(2, 1.5e9);
  As<tKVDUnitParams>(current.Cell(2, 8)).SetItem(0, 5); // an empty cell

  tStringList diff;
  ASSERT_TRUE(current.table.Difference(base.table, diff));
  // One entry for each changed row, in the order of the rows and not of the sorted names:
  // "казарма" would otherwise come first.
  ASSERT_EQ(diff.Count(), 3);
  // Unchanged cells are "№", and inside a list so are the unchanged elements before a changed one:
  // "№,6" is item 1 alone. The matrix is written whole, its numbers with at most two decimals, so
  // 0.125 appears as 0.13 in the third place, row 1 of column 0.
  EXPECT_EQ(diff.Item(0), W("ферма=№\t№\t2.5\tфлот\t№\t№,6\t№\t№\t№,№,0\t№\t№,№,№,№,9\t0.25\t"
                            "\"gold(1), wood(2), gold(0.13), wood(4), gold(5), wood(6), gold(7), "
                            "wood(8), gold(9), wood(10), \""));
  // Cells after the last changed one are left out: this text stops at column 9 of 12.
  EXPECT_EQ(diff.Item(1),
            W("казарма=№\t№\t№\t№\tcarthage\t№\t№\t\"{ { farm,walls}, { walls}}\"\t№\t11"));
  EXPECT_EQ(diff.Item(2), W("стены=№\t№\t№\t№\t№\t№\t№,№,1.5E009\t№\t5"));

  // The copy was loaded from the same file as the base and never edited, so what makes it equal to
  // the current table is the difference alone.
  ASSERT_TRUE(copy.table.Apply(diff));
  for (int r = 0; r < copy.table.RowCount(); ++r)
    EXPECT_EQ(copy.table.Row(r).Format(), current.table.Row(r).Format()) << r;
}
