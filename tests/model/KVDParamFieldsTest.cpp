/*
 * Checks how parameter fields, whose elements are named by entries of a value list, turn cell text
 * into values and values back into text. A field is built for a class, a list and a count, takes
 * text through SetText or a patch, and is then read through its items, GetText or its difference
 * from another field. Most tests are tables of rows handed to shared helpers, while the rest drive
 * a field step by step where the order of calls matters. The value lists are shared between tests,
 * except in the test that edits its own list between reads.
 */
#include "FieldChecks.h"

using namespace fieldchecks;

namespace {

// Each pointer selects a field class at run time, so one table can mix rows of different classes.
const tKVDFieldClass* const IntParams = &tKVDIntParams::ClassInfo;
const tKVDFieldClass* const FloatParams = &tKVDFloatParams::ClassInfo;
const tKVDFieldClass* const UnitParams = &tKVDUnitParams::ClassInfo;
const tKVDFieldClass* const Matrix = &tKVDFloatMatrix::ClassInfo;
// The position of an entry in its list is the element index: stats runs attack, defence, speed,
// range, morale, so morale is item 4.
const tStringList* const stats = &Lists().stats;
const tStringList* const units = &Lists().unitStats; // "missile" names a projectile
const tStringList* const resources = &Lists().resources;

} // namespace

TEST(KVDParamFields, CellsKeepTheirTextUntilChangedThenAreWrittenInTheirFormat) {
  // A row gives class, list, count, the text read and the text written after a change. Writing
  // follows list order, not input order, and fills in zeros for what was left out. A repeated
  // parameter takes its last value, so attack(1),attack(3) gives 3. Matrix numbers are written
  // with two significant digits, turning 0.125 into 0.13 and 250 into 2.5E2. With a count of 0 a
  // matrix accepts even an unclosed quote and writes an empty pair of quotes.
  ExpectFormats({
      {IntParams, stats, NoCount, "\"defence(4), attack(2)\"",
       "\"attack(2), defence(4), speed(0), range(0), morale(0)\""},
      {IntParams, stats, NoCount, "\"attack(1),attack(3)\"",
       "\"attack(3), defence(0), speed(0), range(0), morale(0)\""},
      {IntParams, stats, NoCount, "", "\"attack(0), defence(0), speed(0), range(0), morale(0)\""},
      {FloatParams, stats, NoCount, "{speed(1.5), attack(1e9)}",
       "\"attack(1E9), defence(0), speed(1.5), range(0), morale(0)\""},
      {UnitParams, units, NoCount, "\"hp( 10 ), missile( bolt )\"",
       "\"hp( 10 ), ammo( 0 ), missile( bolt ), range( 0 ), morale( 0 )\""},
      {UnitParams, units, NoCount, "\"missile(7)\"",
       "\"hp( 0 ), ammo( 0 ), missile( 7 ), range( 0 ), morale( 0 )\""},
      {UnitParams, units, NoCount, "", ""},
      {Matrix, resources, 2, "\"gold(1), wood(2),\n gold(0.125), wood(250), \"",
       "\"gold(1), wood(2), gold(0.13), wood(2.5E2), \""},
      {Matrix, resources, 1, "\"gold(1),wood(2)\"", "\"gold(1), wood(2), \""},
      {Matrix, resources, 0, "\"anything", "\"\""},
  });
  EXPECT_EQ(Make(IntParams, stats, NoCount)->Count(), 5) << "one element per parameter";
  // A unit field without text stays empty, while a matrix of one row already writes a zero for
  // each resource.
  EXPECT_EQ(Make(UnitParams, units, NoCount)->GetText(), "");
  EXPECT_EQ(Make(Matrix, resources, 1)->GetText(), "\"gold(0), wood(0), \"");
}

// The same text reads as the same values whatever the field held before: a reused field (an
// editor's working row, a table row put back by undo) must not keep a parameter the text
// leaves out.
TEST(KVDParamFields, AParameterTheTextLeavesOutReadsAsZero) {
  struct Case {
    const tKVDFieldClass* type;
    const tStringList* list;
    const char* before;
    const char* after;
    const char* written;
  } cases[] = {
      {IntParams, stats, "\"attack(1), speed(3)\"", "\"defence(4)\"",
       "\"attack(0), defence(4), speed(0), range(0), morale(0)\""},
      {FloatParams, stats, "\"attack(1.5), speed(3)\"", "\"defence(4)\"",
       "\"attack(0), defence(4), speed(0), range(0), morale(0)\""},
      {UnitParams, units, "\"hp( 10 ), missile( bolt )\"", "\"ammo( 5 )\"",
       "\"hp( 0 ), ammo( 5 ), missile( arrow ), range( 0 ), morale( 0 )\""},
  };
  // The first text leaves nonzero values behind, and the second omits them. Item 0 must then be 0,
  // not the earlier 1, 1.5 or 10. For missile, zero is the index of its first name, which is why
  // the last row writes arrow although no text mentioned it.
  for (const Case& c : cases) {
    auto field = Parsed(c.type, c.list, NoCount, c.before);
    field->SetText(c.after);
    auto& items = As<tKVDIntList>(*field);
    EXPECT_EQ(items.GetItem(0), 0) << c.after;
    // Storing the 0 that item 4 already holds is enough to drop the kept text here, so GetText
    // shows all elements and not just the text that was set.
    items.SetItem(4, 0); // written anew
    EXPECT_EQ(field->GetText(), c.written);
  }
}

// A field reads cell after cell against its value list; each cell reads against the list as it
// stands then, even when the list was renamed or changed case rules in between.
TEST(KVDParamFields, EachCellReadsAgainstTheValueListAsItStandsThen) {
  // Two names differing only in case are distinct entries as long as the list is case sensitive,
  // which gives the first read its 1, 2, 3.
  tStringList list;
  list.SetCaseSensitive(true);
  for (const char* entry : {"A=x", "a=y", "b=z"}) list.Add(entry);
  auto field = Make(IntParams, &list, NoCount);
  auto read = [&](const char* text) {
    field->SetText(text);
    auto& items = As<tKVDIntParams>(*field);
    return std::vector<int>{items.GetItem(0), items.GetItem(1), items.GetItem(2)};
  };
  EXPECT_EQ(read("\"A(1), a(2), b(3)\""), (std::vector<int>{1, 2, 3}));
  // Without case sensitivity both A and a find entry 0, so 5 overwrites 4 there, and entry 1 is
  // named by nothing and reads as 0.
  list.SetCaseSensitive(false);
  EXPECT_EQ(read("\"A(4), a(5), b(6)\""), (std::vector<int>{5, 0, 6})) << "a now names entry 0";
  list.SetItem(2, "c=z");
  EXPECT_EQ(read("\"A(7), a(8), c(9)\""), (std::vector<int>{8, 0, 9}));
  EXPECT_THROW(field->SetText("\"b(1)\""), EKVDTableError) << "b is no longer listed";
}

TEST(KVDParamFields, DifferencesArePositionalListsOrWholeMatrices) {
  // In a positional list № holds the place of an unchanged element and unchanged elements at the
  // end are dropped: defence going from 4 to 6 gives №,6. A unit's missile is reported by index,
  // so stone appears as 2. A matrix compares text, not values: wood(2) and wood(2.0) differ, and
  // the whole new text is the difference.
  ExpectDifferences({
      {IntParams, stats, NoCount, "\"attack(1), defence(4), speed(3)\"",
       "\"attack(1), defence(6), speed(3)\"", "№,6"},
      {FloatParams, stats, NoCount, "\"attack(1)\"", "\"attack(0.5)\"", "0.5"},
      {UnitParams, units, NoCount, "\"missile( bolt )\"", "\"missile( stone )\"", "№,№,2"},
      {Matrix, resources, 1, "\"gold(1), wood(2), \"", "\"gold(1), wood(2.0), \"",
       "\"gold(1), wood(2.0), \""},
  });
}

TEST(KVDParamFields, PatchesChangeTheReportedParametersOnly) {
  // A row gives the text before, the patch and the text after. Elements under № or past the end of
  // the patch keep their values. A matrix patch replaces the whole cell and its spelling is kept,
  // without the spaces and the trailing separator that a rewritten matrix has.
  ExpectPatches({
      {IntParams, stats, NoCount, "\"attack(1), defence(4)\"", "№,6",
       "\"attack(1), defence(6), speed(0), range(0), morale(0)\""},
      {FloatParams, stats, NoCount, "\"attack(1)\"", "2.5",
       "\"attack(2.5), defence(0), speed(0), range(0), morale(0)\""},
      // An empty cell stays empty under the values it reads as, and is written with others.
      {UnitParams, units, NoCount, "", "0", ""},
      {UnitParams, units, NoCount, "", "№,№,1",
       "\"hp( 0 ), ammo( 0 ), missile( bolt ), range( 0 ), morale( 0 )\""},
      {Matrix, resources, 1, "\"gold(1), wood(2), \"", "\"gold(3),wood(4)\"",
       "\"gold(3),wood(4)\""},
  });
  auto empty = Parsed(UnitParams, units, NoCount, "");
  // Item 0 of an empty unit field already reads as 0, so this store changes nothing and must not
  // expand the cell into a list of zeros.
  As<tKVDUnitParams>(*empty).SetItem(0, 0);
  EXPECT_EQ(empty->GetText(), "") << "an editor storing the values it shows keeps it empty";
  EXPECT_TRUE(As<tKVDUnitParams>(*empty).IsEmpty());
}

TEST(KVDParamFields, RejectedTextsLeaveTheFieldAsItWas) {
  // Several rows start with a valid pair and fail on a later one, as in defence(2), attack 1, so a
  // value read before the error must not remain in the field. Braces are refused for integer
  // parameters though real ones accept them. A missile is matched by name, so the number 5 is no
  // substitute. A matrix with rows needs its quotes, every pair and the exact case of each name,
  // and refuses empty text.
  ExpectRejectedTexts({
      {IntParams, stats, NoCount, "\"attack(1)\"", "\"defence(2), attack 1\""},
      {IntParams, stats, NoCount, "\"attack(1)\"", "\"nobody(1)\""},
      {IntParams, stats, NoCount, "\"attack(1)\"", "\"defence(1.5)\""},
      {IntParams, stats, NoCount, "\"attack(1)\"", "\"defence(2147483648)\""},
      {IntParams, stats, NoCount, "\"attack(1)\"", "{defence(2)}"},
      {FloatParams, stats, NoCount, "\"attack(1)\"", "\"defence(2), attack(x)\""},
      {UnitParams, units, NoCount, "\"hp( 1 )\"", "\"ammo( 2 ), missile( 5 )\""},
      {UnitParams, units, NoCount, "\"hp( 1 )\"", "\"missile( catapult )\""},
      {UnitParams, units, NoCount, "", "\"hp( x )\""},
      {Matrix, resources, 2, "\"gold(1), wood(2), gold(3), wood(4), \"",
       "gold(5), wood(6), gold(7), wood(8)"},
      {Matrix, resources, 2, "\"gold(1), wood(2), gold(3), wood(4), \"", ""},
      {Matrix, resources, 2, "\"gold(1), wood(2), gold(3), wood(4), \"",
       "\"gold(5), wood(6), gold(7), \""},
      {Matrix, resources, 2, "\"gold(1), wood(2), gold(3), wood(4), \"",
       "\"gold(5), Wood(6), gold(7), wood(8)\""},
      {Matrix, resources, 2, "\"gold(1), wood(2), gold(3), wood(4), \"",
       "\"gold(5), wood(6), gold(7), wood(x)\""},
  });
  // A patch may not give a parameter with a name list a choice the list does not have.
  ExpectRejectedListPatches({{IntParams, stats, NoCount, "\"attack(1)\"", "x"},
                             {UnitParams, units, NoCount, "\"missile( bolt )\"", "№,№,4"},
                             {UnitParams, units, NoCount, "", "№,№,-1"}});
}

TEST(KVDParamFields, CountsThatDifferFromTheValueListAreSafe) {
  // A level table sizes every field, parameters too: only parameters that have both an entry
  // and an element are read and written.
  auto longer = Parsed(IntParams, stats, NoCount, "\"morale(5)\"");
  // Growing to 7 keeps morale at 5. The two extra elements have no entry in stats to name them, so
  // they are not written.
  longer->SetCount(7);
  EXPECT_EQ(Written(*longer), "\"attack(0), defence(0), speed(0), range(0), morale(5)\"");
  auto shorter = Make(IntParams, stats, 2);
  // Morale is listed, but its index 4 lies beyond the two elements, so naming it is an error and
  // the value is not silently dropped.
  EXPECT_THROW(shorter->SetText("\"morale(5)\""), EKVDTableError);
  shorter->SetText("\"defence(5)\"");
  EXPECT_EQ(Written(*shorter), "\"attack(0), defence(5)\"");

  auto unit = Parsed(UnitParams, units, NoCount, "\"missile( bolt )\"");
  // SetItem takes the index 4 without complaint, and the error surfaces when the text is written
  // and a name is needed. A patch carrying the same index is refused at once.
  As<tKVDUnitParams>(*unit).SetItem(2, 4);
  EXPECT_THROW(unit->GetText(), EListError) << "missile has no fifth name";

  auto matrix = Make(Matrix, resources, 2);
  auto& cells = As<tKVDFloatMatrix>(*matrix);
  EXPECT_EQ(cells.ColumnCount(), 2);
  // Two rows by two resources allow indices 0 and 1, and an index of 2 in either position throws,
  // for reading and for writing alike.
  EXPECT_THROW(cells.Cell(2, 0), EListError);
  EXPECT_THROW(cells.SetCell(0, 2, 1), EListError);
  cells.SetCell(1, 1, 0.5);
  EXPECT_EQ(cells.Cell(1, 1), 0.5);
  // The cells are written row after row, so cell (1, 1) is the last of the four pairs.
  EXPECT_EQ(matrix->GetText(), "\"gold(0), wood(0), gold(0), wood(0.5), \"");
}

TEST(KVDParamFields, RealItemsReadAsTheirCellWritesThem) {
  // Real parameters write shorter exponents than real lists do.
  const tKVDFieldClass* const FloatList = &tKVDFloatList::ClassInfo;
  // Both rows hold the same four numbers, so the expected texts differ by the exponent width of
  // the class: 5e-5 is 5E-005 in a list and 5E-5 in a parameter.
  struct Case {
    const tKVDFieldClass* type;
    const tStringList* list;
    const char* text;
    std::vector<const char*> items;
    const char* written;
  } cases[] = {
      {FloatList,
       nullptr,
       "\"5e-5,1.5e9,0.25,-1.5e-12\"",
       {"5E-005", "1.5E009", "0.25", "-1.5E-012"},
       "\"5E-005,1.5E009,0.25,-1.5E-012\""},
      {FloatParams,
       stats,
       "{attack(5e-5), defence(1.5e9), speed(0.25), range(-1.5e-12)}",
       {"5E-5", "1.5E9", "0.25", "-1.5E-12"},
       "\"attack(5E-5), defence(1.5E9), speed(0.25), range(-1.5E-12), morale(0)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A plain list has no entries to take its size from and is given a count of 4, while
    // parameters get one element per entry.
    auto field = Parsed(c.type, c.list, c.list ? NoCount : 4, c.text);
    const auto& reals = As<tKVDFloatList>(*field);
    for (int i = 0; i < static_cast<int>(c.items.size()); ++i)
      EXPECT_EQ(reals.RealItemText(i), c.items[i]) << i;
    EXPECT_EQ(Written(*field), c.written);
  }
}

TEST(KVDParamFields, ARealParameterReadsBackTheSameFromItsCellAndFromItsDifference) {
  // The difference writes an element as real lists do (three-digit exponents), the cell with the
  // shorter exponent; both keep every digit the value needs.
  auto base = Parsed(FloatParams, stats, NoCount, "\"attack(1)\"");
  auto field = Parsed(FloatParams, stats, NoCount, "\"attack(2.2123456789e-5)\"");
  // Eleven significant digits are needed here, more than the usual eight. Only attack differs, so
  // the difference is a single number with nothing after it.
  EXPECT_EQ(field->Difference(*base), "2.2123456789E-005");
  EXPECT_EQ(Written(*field),
            "\"attack(2.2123456789E-5), defence(0), speed(0), range(0), morale(0)\"");
  // The difference is computed in full before base is changed, since arguments are evaluated
  // before the call.
  ApplyCell(*base, field->Difference(*base));
  // Exact comparison of doubles is intended: a digit lost on the way through the difference would
  // show up here.
  EXPECT_EQ(As<tKVDFloatParams>(*base).GetRealItem(0), 2.2123456789e-5);
  EXPECT_EQ(Written(*base), Written(*field));
}
