/*
 * Tests a single table apart from the data set: finding the header, splitting lines into cells,
 * reporting bad cells with their place, comparing two tables and applying the result, and saving.
 * Each test builds its own table with a marker, a row kind and plain columns, and some columns
 * accept digits only so that errors can be provoked. Rows are matched between tables through the
 * list of row names, so that list must be filled before Difference or Apply is called.
 */
#include "KVDTables.h"

#include "Codec.h"
#include "TestFiles.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

// A cell that holds decimal digits only: enough to see conversion errors travel.
class DigitsField : public tKVDField {
  // Declares the class descriptor that the macro after the class defines. Columns and the Is and
  // InheritsFrom checks work with that descriptor.
  VORKANT_FIELD_CLASS

protected:
  // Runs before the text is stored, so throwing here keeps the old text. Callers see an
  // EKVDTableError, which adds the place to the plain conversion error. An empty text passes.
  void ParseValue(std::string_view text) override {
    if (text.find_first_not_of("0123456789") != std::string_view::npos) throw EConvertError();
  }
};
VORKANT_DEFINE_FIELD_CLASS(DigitsField, tKVDField);

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "tables";

std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

// A table of the given kind whose columns are plain cells, but for the digit columns named.
struct TableFixture {
  // Declared before the table, which is given its address: the list then exists first and is
  // destroyed last. Names added later are seen by the table. Do not copy a fixture, as the copied
  // table would still point to the first one's list.
  tStringList rowNames;
  tKVDTable table;

  TableFixture(const char* marker, tKVDTableKind kind, int columns,
               std::vector<int> digitColumns = {})
      : table(marker, MakeColumns(columns, digitColumns), &rowNames, kind) {}

  static std::shared_ptr<tKVDFieldTypeArr> MakeColumns(int count, const std::vector<int>& digits) {
    // The second member of each column is the value list, which these fields do without. For three
    // columns and digits {1}, only the middle one refuses letters.
    auto columns = std::make_shared<tKVDFieldTypeArr>();
    for (int c = 0; c < count; ++c) {
      bool isDigits = std::find(digits.begin(), digits.end(), c) != digits.end();
      columns->push_back({isDigits ? &DigitsField::ClassInfo : &tKVDField::ClassInfo, nullptr});
    }
    return columns;
  }

  // Names the rows as the data set does before a load: name=, row number attached.
  void NameRows(std::initializer_list<std::string> names) {
    // Sorting is switched on first, so names are placed as they are added while r keeps the file
    // order. For c, a, b, new the list reads a, b, c, new with rows 1, 2, 0, 3.
    rowNames.SetSorted(true);
    int r = 0;
    for (const auto& name : names) rowNames.AddWithObject(name + "=", r++);
  }
};

std::string Cells(const tKVDTableRow& row) {
  return row.Format();
}

} // namespace

TEST(KVDTables, UnchangedTablesSaveByteForByte) {
  struct Case {
    const char* file;
    const char* marker;
    tKVDTableKind kind;
    int columns;
  } cases[] = {{"units", "UNITS", KindNamedRows, 3},
               {"buildings", "BUILD", KindLevelRows, 3},
               {"projectiles", "PROJ", KindFixedRows, 2}};
  TempDir dir;
  for (const Case& c : cases) {
    TableFixture fx(c.marker, c.kind, c.columns);
    fx.table.LoadFromFile(Fixtures / (std::string(c.file) + ".txt"));
    auto saved = dir.Path() / c.file;
    fx.table.SaveToFile(saved);
    // The expected bytes come from a separate .saved.txt fixture, not from the file that was
    // loaded.
    EXPECT_EQ(ReadFile(saved), ReadFile(Fixtures / (std::string(c.file) + ".saved.txt"))) << c.file;
    // What was written reads back into the same rows.
    TableFixture again(c.marker, c.kind, c.columns);
    again.table.LoadFromFile(saved);
    // Must stop the test on a mismatch, because the loop reads rows of both tables by the same
    // index.
    ASSERT_EQ(again.table.RowCount(), fx.table.RowCount()) << c.file;
    for (int r = 0; r < fx.table.RowCount(); ++r)
      EXPECT_EQ(Cells(again.table.Row(r)), Cells(fx.table.Row(r))) << c.file;
  }
}

TEST(KVDTables, RowsSplitIntoCellsAndJoinContinuations) {
  TableFixture fx("UNITS", KindNamedRows, 3);
  fx.table.LoadFromFile(Fixtures / "units.txt");
  ASSERT_EQ(fx.table.RowCount(), 5);
  // A line that ends in ")," goes on in the next one: both form one cell with the line break kept
  // inside.
  EXPECT_EQ(fx.table.Row(1).Field(2).GetText(), "\"armour(3),\n shield(2)\"");
  // The last column takes the rest of the line, further tabs included.
  EXPECT_EQ(fx.table.Row(2).Field(2).GetText(), W("много\tтабов"));
  EXPECT_EQ(fx.table.Row(3).Field(1).GetText(), "");
  EXPECT_EQ(fx.table.RowName(2), W("кирасир"));
  EXPECT_EQ(fx.table.HeaderText(), "UNITS\t\t");

  TableFixture levels("BUILD", KindLevelRows, 3);
  levels.table.LoadFromFile(Fixtures / "buildings.txt");
  // In level rows the first cell is the level count and the name comes second.
  EXPECT_EQ(levels.table.RowName(0), W("ферма"));
  EXPECT_EQ(levels.table.Row(0).Field(2).Count(), 2) << "level count + 1 for every field";
  EXPECT_EQ(levels.table.Row(1).Field(0).Count(), 1);
}

TEST(KVDTables, HeaderMustBeFoundBeforeTheLastLine) {
  TempDir dir;
  // Three columns need a marker followed by at least two tabs, and a line after it, even when the
  // header itself is complete.
  struct Case {
    const char* content;
    bool found;
  } cases[] = {{"UNITS\t\t\r\na\tb\tc\r\n", true},
               {"UNITS\t\t\t\t\r\na\tb\tc\r\n", true}, // more tabs than needed
               {"UNITS\t\r\na\tb\tc\r\n", false},      // fewer tabs
               {"notes\r\nUNITS\t\t", false},          // header is the last line
               {"", false}};
  for (const Case& c : cases) {
    WriteFile(dir.Path() / "t.txt", c.content);
    TableFixture fx("UNITS", KindNamedRows, 3);
    if (c.found) {
      fx.table.LoadFromFile(dir.Path() / "t.txt");
      EXPECT_EQ(fx.table.RowCount(), 1);
    } else {
      EXPECT_THROW(fx.table.LoadFromFile(dir.Path() / "t.txt"), EConvertError) << c.content;
      EXPECT_EQ(fx.table.RowCount(), 0);
    }
  }
}

TEST(KVDTables, ConversionErrorsCarryTheirPlace) {
  TempDir dir;
  auto path = dir.Path() / "t.txt";
  // Column 1 accepts digits only, so "x7" in the second row fails while the "2" and "3" beside it
  // are plain text.
  WriteFile(path, "UNITS\t\t\r\na\t1\t2\r\nb\tx7\t3\r\nc\t4\t5\r\n");
  TableFixture fx("UNITS", KindNamedRows, 3, {1});
  try {
    fx.table.LoadFromFile(path);
    FAIL();
  } catch (const EKVDTableError& e) {
    EXPECT_EQ(e.Reason(), 1);
    EXPECT_EQ(e.ValueText(), "x7");
    EXPECT_EQ(e.ColumnIndex(), 1);
    EXPECT_EQ(e.RowIndex(), 1);
    EXPECT_EQ(e.SourceTable(), &fx.table);
    EXPECT_EQ(e.FileName(), path.string());
  }
  // Rows a and b are there, c was never reached. A table alone does not undo a failed load.
  EXPECT_EQ(fx.table.RowCount(), 2) << "the failing row stays";

  // The row has two cells for three columns. Column 2 is missing, which is reason 2 with an empty
  // value, unlike reason 1 for a refused text.
  WriteFile(path, "UNITS\t\t\r\na\t1\r\n");
  try {
    fx.table.LoadFromFile(path);
    FAIL();
  } catch (const EKVDTableError& e) {
    EXPECT_EQ(e.Reason(), 2);
    EXPECT_EQ(e.ColumnIndex(), 2);
    EXPECT_EQ(e.ValueText(), "");
  }
  EXPECT_EQ(fx.table.Row(0).Field(1).GetText(), "1") << "cells before the missing one are set";

  TableFixture levels("BUILD", KindLevelRows, 3);
  // A word, a negative count, and the largest int, for which count + 1 would overflow, must all be
  // refused before any level is made.
  for (const char* count : {"many", "-1", "2147483647"}) {
    WriteFile(path, std::string("BUILD\t\t\r\n") + count + "\tname\tx\r\n");
    EXPECT_THROW(levels.table.LoadFromFile(path), EConvertError) << count;
    EXPECT_EQ(levels.table.RowCount(), 1);
  }

  EXPECT_THROW(fx.table.LoadFromFile(dir.Path() / "absent.txt"), EInOutError);
}

TEST(KVDTables, FieldKeepsItsTextAndRefusesBadValues) {
  DigitsField field;
  field.SetText("007");
  EXPECT_EQ(field.GetText(), "007");
  EXPECT_THROW(field.SetText("7a"), EKVDTableError);
  EXPECT_EQ(field.GetText(), "007") << "a rejected text is not stored";
  try {
    field.SetText("bad");
  } catch (const EKVDTableError& e) {
    // A field outside a table has no place to report, hence column -1, row 0 and no table.
    EXPECT_EQ(e.ColumnIndex(), -1);
    EXPECT_EQ(e.RowIndex(), 0);
    EXPECT_EQ(e.SourceTable(), nullptr);
  }
  tKVDField plain;
  // A field that was never given a text is stale and reads as empty.
  EXPECT_TRUE(plain.IsStale());
  EXPECT_EQ(plain.GetText(), "");
  EXPECT_EQ(DigitsField::ClassInfo.InheritsFrom(tKVDField::ClassInfo), true);
  EXPECT_EQ(tKVDField::ClassInfo.InheritsFrom(DigitsField::ClassInfo), false);
  EXPECT_TRUE(field.Is(tKVDField::ClassInfo));
  EXPECT_EQ(&field.Class(), &DigitsField::ClassInfo);
}

TEST(KVDTables, RowDifferenceAndApply) {
  TableFixture fx("UNITS", KindNamedRows, 4);
  tKVDTableRow base(fx.table), row(fx.table);
  base.Parse("a\tb\tc\td");
  row.Parse("a\tB\tc\td");
  const std::string no(UnchangedMarker);
  // The difference ends at the last changed cell: a change in column 1 of 4 gives one marker and
  // "B", and the two cells after it are not mentioned.
  EXPECT_EQ(row.Difference(base), no + "\tB");
  row.Parse("a\tb\tc\tD");
  EXPECT_EQ(row.Difference(base), no + "\t" + no + "\t" + no + "\tD");
  row.Parse("a\tb\tc\td");
  // Equal rows give a single marker, not an empty text, which would set the first cell to nothing.
  EXPECT_EQ(row.Difference(base), no);

  // A marker skips its cell and cells past the end of the difference stay as they are. The last
  // column again takes the rest, so "x" and "y" end up in one cell.
  struct Case {
    std::string difference;
    const char* result;
  } cases[] = {{no, "a\tb\tc\td"},
               {no + "\t5", "a\t5\tc\td"},
               {"7", "7\tb\tc\td"},
               {no + "\t" + no + "\t" + no + "\tx\ty", "a\tb\tc\tx\ty"}};
  for (const Case& c : cases) {
    tKVDTableRow target(fx.table);
    target.Parse("a\tb\tc\td");
    target.Apply(c.difference);
    EXPECT_EQ(target.Format(), c.result) << c.difference;
  }
}

TEST(KVDTables, TableDifferenceAppliedToTheBaseReproducesTheTable) {
  TempDir dir;
  // The second table moves c to the top, changes one cell each in b and c, and adds a row the base
  // does not have.
  WriteFile(dir.Path() / "base.txt", "UNITS\t\t\r\na\t1\t2\r\nb\t3\t4\r\nc\t5\t6\r\n");
  WriteFile(dir.Path() / "cur.txt",
            "UNITS\t\t\r\nc\t5\t60\r\na\t1\t2\r\nb\t30\t4\r\nnew\t0\t0\r\n");
  TableFixture base("UNITS", KindNamedRows, 3), current("UNITS", KindNamedRows, 3);
  base.table.LoadFromFile(dir.Path() / "base.txt");
  // Names must be given in the row order of cur.txt, since each gets its row number from its
  // position here.
  current.NameRows({"c", "a", "b", "new"});
  current.table.LoadFromFile(dir.Path() / "cur.txt");

  tStringList diff;
  // Rows are paired by name, so the move of c is no change and "new", without a partner, gives no
  // line. The lines follow the sorted names, b before c, although c comes first in the file.
  EXPECT_TRUE(current.table.Difference(base.table, diff));
  const std::string no(UnchangedMarker);
  ASSERT_EQ(diff.Count(), 2);
  EXPECT_EQ(diff.Item(0), "b=" + no + "\t30");
  EXPECT_EQ(diff.Item(1), "c=" + no + "\t" + no + "\t60");

  base.NameRows({"a", "b", "c"});
  tStringList same;
  // The result is true although nothing differs, so it does not tell whether there are changes;
  // the line count does.
  EXPECT_TRUE(base.table.Difference(base.table, same));
  EXPECT_EQ(same.Count(), 0);
  EXPECT_TRUE(base.table.Apply(diff));
  EXPECT_EQ(base.table.Row(1).Format(), "b\t30\t4");
  EXPECT_EQ(base.table.Row(2).Format(), "c\t5\t60");

  // An unknown name makes the result false but does not stop the rest: row a still gets its 9.
  tStringList unknown;
  unknown.Add("zzz=1");
  unknown.Add("a=9");
  EXPECT_FALSE(base.table.Apply(unknown));
  EXPECT_EQ(base.table.Row(0).Format(), "9\t1\t2");

  // A row renamed to another row's name is keyed by the name that found it, not that one.
  base.table.LoadFromFile(dir.Path() / "base.txt");
  // Row 1 of this table is a. The list is reused, and its old lines are replaced: item 0 would
  // otherwise still be the line for b.
  current.table.Row(1).Field(0).SetText("b");
  EXPECT_TRUE(current.table.Difference(base.table, diff));
  EXPECT_EQ(diff.Item(0), "a=b");
}

TEST(KVDTables, RowsThatWouldNotReadBackAreRefused) {
  TempDir dir;
  WriteFile(dir.Path() / "t.txt", "UNITS\t\t\r\na\t1\t2\r\nb\t3\t4\r\n");
  const std::string no(UnchangedMarker);
  // Each text would come back from a file as something else. A break that does not follow "),"
  // starts a new row, for instance, so "1\nx" would be read as two rows.
  struct Case {
    const char* why;
    std::string difference;
  } refused[] = {{"a line break not after \"),\"", no + "\t1\nx"},
                 {"a cell ending in \"),\" with no break after it", no + "\t" + no + "\tf(1),"},
                 {"two line breaks", no + "\tf(1),\nx\ny"},
                 {"a carriage return", no + "\t1\r2"},
                 {"an empty first cell: the table would end there", ""},
                 {"a line read as a comment", ";a"}};
  for (const Case& c : refused) {
    TableFixture fx("UNITS", KindNamedRows, 3);
    fx.NameRows({"a", "b"});
    fx.table.LoadFromFile(dir.Path() / "t.txt");
    tStringList lines;
    lines.Add("a=" + c.difference);
    // Apply on the table checks the finished row first and leaves it alone when it would not read
    // back.
    EXPECT_THROW(fx.table.Apply(lines), EConvertError) << c.why;
    EXPECT_EQ(fx.table.Row(0).Format(), "a\t1\t2") << c.why << ": the row keeps its text";
    // Apply on a single row makes no such check, so the bad text gets in and FormatFile has to
    // refuse it.
    fx.table.Row(0).Apply(c.difference); // as an editor could
    EXPECT_THROW(fx.table.FormatFile(), EConvertError) << c.why << ": nothing is written";
  }
  TableFixture fx("UNITS", KindNamedRows, 3);
  fx.NameRows({"a", "b"});
  fx.table.LoadFromFile(dir.Path() / "t.txt");
  tStringList lines;
  lines.Add("a=" + no + "\t" + no + "\tf(1),\nmore");
  // Row a may not start with ";" in the cases above, but b is the last line, where it is not taken
  // for a comment.
  lines.Add("b=;b");
  fx.table.Apply(lines);
  fx.table.SaveToFile(dir.Path() / "saved.txt");
  TableFixture again("UNITS", KindNamedRows, 3);
  again.table.LoadFromFile(dir.Path() / "saved.txt");
  EXPECT_EQ(again.table.Row(0).Format(), "a\t1\tf(1),\nmore") << "a continuation reads back";
  EXPECT_EQ(again.table.Row(1).Format(), ";b\t3\t4") << "so does \";\" on the last line";
}

TEST(KVDTables, FixedRowsAreNamedByPosition) {
  TempDir dir;
  WriteFile(dir.Path() / "p.txt", "PROJ\t\t\r\nx\t1\r\ny\t2\r\nz\t3\r\n");
  TableFixture base("PROJ", KindFixedRows, 2), current("PROJ", KindFixedRows, 2);
  // The names go in unsorted and without row numbers, because for fixed rows the position in the
  // list is the row. Two names for three rows leave row 2 nameless.
  for (auto* fx : {&base, &current}) {
    fx->rowNames.Add("arrow=Стрела");
    fx->rowNames.Add("bolt=Болт");
    fx->table.LoadFromFile(dir.Path() / "p.txt");
  }
  current.table.Row(1).Field(1).SetText("20");
  current.table.Row(2).Field(1).SetText("30");
  tStringList diff;
  current.table.Difference(base.table, diff);
  ASSERT_EQ(diff.Count(), 2);
  EXPECT_EQ(diff.Item(0), "bolt=" + std::string(UnchangedMarker) + "\t20");
  EXPECT_EQ(diff.Item(1), "<row 2>=" + std::string(UnchangedMarker) + "\t30");
  // The line for bolt is applied and only "<row 2>" is refused, so false does not mean that the
  // table is unchanged.
  EXPECT_FALSE(base.table.Apply(diff)) << "a row beyond the name list is unknown";
  EXPECT_EQ(base.table.Row(1).Field(1).GetText(), "20");
  EXPECT_EQ(base.table.Row(2).Field(1).GetText(), "3");
}

TEST(KVDTables, SaveIntoAMissingFolderFails) {
  TempDir dir;
  TableFixture fx("UNITS", KindNamedRows, 3);
  fx.table.LoadFromFile(Fixtures / "units.txt");
  // Saving one table does not create folders; the target folder must exist.
  EXPECT_THROW(fx.table.SaveToFile(dir.Path() / "no" / "units.txt"), EInOutError);
}
