/*
 * Checks the cells that hold several values: int lists, float lists and the ship info, which is
 * five numbers and a name. Each case is a row of data passed to a shared helper, and the tests
 * follow a cell through its life: parsing and writing, difference to a base, patching, and refusal
 * of bad text. Elements are matched by position, with "№" standing for one that stays as it is.
 * The element count comes from outside the cell, except for the ship info, whose number of values
 * is fixed.
 */
#include "FieldChecks.h"

using namespace fieldchecks;

namespace {

const tKVDFieldClass* const IntList = &tKVDIntList::ClassInfo;
const tKVDFieldClass* const FloatList = &tKVDFloatList::ClassInfo;
const tKVDFieldClass* const ShipInfo = &tKVDShipInfo::ClassInfo;

} // namespace

TEST(KVDListFields, CellsKeepTheirTextUntilChangedThenAreWrittenInTheirFormat) {
  // Each row gives class, value list, element count, the text read and the text written after a
  // change. Elements beyond the count are dropped, so four with a count of 3 become "1,2,3"; an
  // empty cell gives zeros; a single element is written without quotes.
  ExpectFormats({
      {IntList, nullptr, 3, "\"1,2,3\"", "\"1,2,3\""},
      {IntList, nullptr, 3, "{1,2,3}", "\"1,2,3\""},
      {IntList, nullptr, 3, "1, 2 ,3", "\"1,2,3\""},
      {IntList, nullptr, 3, "\"1,2,3,4\"", "\"1,2,3\""},
      {IntList, nullptr, 3, "", "\"0,0,0\""},
      {IntList, nullptr, 1, "\"5\"", "5"},
      {IntList, nullptr, 1, "5", "5"},
      {IntList, nullptr, 0, "\"9,9\"", "\"\""}, // no element: two quotes, read back as none
      {FloatList, nullptr, 1, "1.0", "1"},
      {FloatList, nullptr, 3, "\"0.5,1e10,-2\"", "\"0.5,1E010,-2\""},
      {FloatList, nullptr, 0, "", "\"\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "\"1,2,3,4,5, Holk\""},
      {ShipInfo, nullptr, NoCount, "\"10,20,30,40,50, Ладья\"", "\"10,20,30,40,50, Ладья\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk, the Great\"",
       "\"1,2,3,4,5, Holk, the Great\""},
      // Without a name the numbers stay; only a cell that holds nothing is written empty.
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5\"", "\"1,2,3,4,5\""},
      {ShipInfo, nullptr, NoCount, "\"0,0,0,0,0\"", ""},
  });
  // A field that was never given a text writes its zeros, but a ship info of zeros without a name
  // writes nothing.
  EXPECT_EQ(Make(IntList, nullptr, 3)->GetText(), "\"0,0,0\"");
  EXPECT_EQ(Make(ShipInfo, nullptr, NoCount)->Count(), 5);
  EXPECT_EQ(Make(ShipInfo, nullptr, NoCount)->GetText(), "");
}

TEST(KVDListFields, DifferencesArePositional) {
  // Each row gives the base text, the current text and the expected difference; a number at the
  // end is the base's own element count where it differs. From 5,9,7 to 5,6,7 the result is "№,6":
  // the equal 5 needs a marker to hold its place, the equal 7 after the last change is left out.
  // Texts that differ in blanks alone come down to a single "№".
  ExpectDifferences({
      {IntList, nullptr, 3, "\"5,9,7\"", "\"5,6,7\"", "№,6"},
      {IntList, nullptr, 3, "\"1,6,7\"", "\"5,6,7\"", "5"},
      {IntList, nullptr, 3, "\"5, 6, 7\"", "\"5,6,7\"", "№"},
      // Lists of different lengths (a level count changed) are written whole.
      {IntList, nullptr, 3, "\"5,6,7,8,9\"", "\"5,0,7\"", "5,0,7", 5},
      {IntList, nullptr, 3, "\"1,6\"", "\"5,6,7\"", "5,6,7", 2},
      {IntList, nullptr, 3, "\"5,6\"", "\"5,6,7\"", "5,6,7", 2},
      {FloatList, nullptr, 2, "\"1,2,3\"", "\"1,2\"", "1,2", 3},
      {FloatList, nullptr, 3, "\"1,2,3\"", "\"1,2.0,1.5e9\"", "№,№,1.5E009"},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "\"1,2,3,9,5, Holk\"", "№,№,№,9"},
      // A changed name carries the whole cell, the name as a sixth piece.
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "\"1,2,3,4,5, Kogge\"",
       "1,2,3,4,5, Kogge"},
      {ShipInfo, nullptr, NoCount, "", "\"1,2,3,4,5, Holk, the Great\"",
       "1,2,3,4,5, Holk, the Great"},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "", "0,0,0,0,0,"},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5\"", "\"1,2,3,4,6\"", "№,№,№,№,6"},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5\"", "", "0,0,0,0,0"}, // an empty cell is zeros
  });
}

TEST(KVDListFields, PatchesChangeTheReportedElementsOnly) {
  // Each row gives the text before, the patch and the text after. A patch shorter than the list
  // leaves the rest alone, and one that is longer loses the surplus: "1,2,3,4" on three elements
  // gives 1,2,3.
  ExpectPatches({
      {IntList, nullptr, 3, "\"5,9,7\"", "№,6", "\"5,6,7\""},
      {IntList, nullptr, 3, "\"5,9,7\"", "8", "\"8,9,7\""},
      {IntList, nullptr, 3, "\"5,9,7\"", "1,2,3,4", "\"1,2,3\""},
      {FloatList, nullptr, 3, "\"1,2,3\"", "№, 0.5", "\"1,0.5,3\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "№,7", "\"1,7,3,4,5, Holk\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "1,2,3,4,5, Kogge",
       "\"1,2,3,4,5, Kogge\""},
      {ShipInfo, nullptr, NoCount, "", "№,№,№,№,№, Holk, the Great",
       "\"0,0,0,0,0, Holk, the Great\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "0,0,0,0,0,", ""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5\"", "№,7", "\"1,7,3,4,5\""},
  });
}

TEST(KVDListFields, RejectedTextsLeaveTheFieldAsItWas) {
  // Each row gives a good text and then the one refused. Too few elements are an error, although
  // too many are cut and an empty cell is read as zeros. 2147483648 is one more than a 32-bit
  // signed integer can hold.
  ExpectRejectedTexts({
      {IntList, nullptr, 3, "\"1,2,3\"", "\"1,2\""},
      {IntList, nullptr, 3, "\"1,2,3\"", "\"4,5,6"}, // the last character goes with the quote
      {IntList, nullptr, 3, "\"1,2,3\"", "\"4,x,6\""},
      {IntList, nullptr, 3, "\"1,2,3\"", "\"4,5,2147483648\""},
      {FloatList, nullptr, 3, "\"1,2,3\"", "\"4,5,abc\""},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "\"1,2,x,4,5, Kogge\""},
  });
  // The same for patches: an empty one is refused, and so is a bad piece that follows a good or
  // unchanged one.
  ExpectRejectedListPatches({
      {IntList, nullptr, 3, "\"5,9,7\"", ""},
      {IntList, nullptr, 3, "\"5,9,7\"", "№,x"},
      {IntList, nullptr, 3, "\"5,9,7\"", "1,2147483648"},
      {FloatList, nullptr, 3, "\"1,2,3\"", "№,№,abc"},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", ","},
      {ShipInfo, nullptr, NoCount, "\"1,2,3,4,5, Holk\"", "1,x,3,4,5, Kogge"},
  });
}

// A half goes to the even neighbour, so 2.5 would give 2 and 3.5 would give 4; adding a half and
// cutting off would differ on the first.
TEST(KVDListFields, RealElementsReadAsIntegersRoundHalvesToEven) {
  for (const RoundingCase& c : HalfEvenCases) {
    auto field = Make(FloatList, nullptr, 1);
    As<tKVDFloatList>(*field).SetRealItem(0, c.real);
    EXPECT_EQ(As<tKVDFloatList>(*field).GetItem(0), c.rounded) << c.real;
  }
}

TEST(KVDListFields, ElementsOutsideTheCountAreRefused) {
  auto field = Make(IntList, nullptr, 3);
  auto& ints = As<tKVDIntList>(*field);
  // With three elements the valid indexes are 0 to 2; the first one past the end and -1 must both
  // throw.
  EXPECT_THROW(ints.GetItem(3), EListError);
  EXPECT_THROW(ints.GetItem(-1), EListError);
  EXPECT_THROW(ints.SetItem(3, 1), EListError);
  // A negative count is taken as 0 and does not throw.
  ints.SetCount(-4);
  EXPECT_EQ(ints.Count(), 0);
  EXPECT_THROW(As<tKVDFloatList>(*Make(FloatList, nullptr, 2)).GetRealItem(2), EListError);
  // A base of another family is a misuse, not data.
  auto reals = Parsed(FloatList, nullptr, 1, "1");
  EXPECT_THROW(reals->Difference(*Make(IntList, nullptr, 1)), EInvalidCast);
}
