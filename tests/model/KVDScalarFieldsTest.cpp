/*
 * Feeds integer, real and enumeration cells with texts and checks what they hold, write, report as
 * a difference and refuse. Most tests are tables of cases handed to the shared checkers of
 * FieldChecks.h: field class, value list, count, then the texts to set and to expect. Scalar cells
 * pass NoCount for the count. What a table cannot say, such as rounding or an index outside the
 * list, is tested on fields directly.
 */
#include "FieldChecks.h"

using namespace fieldchecks;

namespace {

const tKVDFieldClass* const Int = &tKVDIntField::ClassInfo;
const tKVDFieldClass* const Float = &tKVDFloatField::ClassInfo;
const tKVDFieldClass* const Enum = &tKVDEnumField::ClassInfo;
const tStringList* const kinds = &Lists().kinds;

} // namespace

TEST(KVDScalarFields, CellsKeepTheirTextUntilChangedThenAreWrittenInTheirFormat) {
  // The last two texts are the one set and the one written after a change. A "$" starts a
  // hexadecimal number, so "$10" gives 16, and exponents are padded to three digits here.
  ExpectFormats({
      {Int, nullptr, NoCount, "+7", "7"},
      {Int, nullptr, NoCount, " 7", "7"},
      {Int, nullptr, NoCount, "$10", "16"},
      {Int, nullptr, NoCount, "007", "7"},
      {Int, nullptr, NoCount, "", "0"},
      {Int, nullptr, NoCount, "-2147483648", "-2147483648"},
      {Float, nullptr, NoCount, "1.50", "1.5"},
      {Float, nullptr, NoCount, "", "0"},
      {Float, nullptr, NoCount, " 100 ", "100"},
      {Float, nullptr, NoCount, "5e-5", "5E-005"},
      {Float, nullptr, NoCount, "1.5E9", "1.5E009"},
      // Eight digits where they read back as the value, else as many as it needs.
      {Float, nullptr, NoCount, "0.333333333333", "0.333333333333"},
      {Float, nullptr, NoCount, "22.123456789", "22.123456789"},
      {Float, nullptr, NoCount, "0.1", "0.1"},
      {Float, nullptr, NoCount, "123456789.5", "123456789.5"},
      {Float, nullptr, NoCount, "1.234567891e-7", "1.234567891E-007"},
      {Enum, kinds, NoCount, "КОННИЦА", "конница"},
      {Enum, kinds, NoCount, "", "пехота"},
  });
  // A field never given a text writes its zero value, which for an enumeration is entry 0 of the
  // list.
  EXPECT_EQ(Make(Int, nullptr, NoCount)->GetText(), "0");
  EXPECT_EQ(Make(Float, nullptr, NoCount)->GetText(), "0");
  EXPECT_EQ(Make(Enum, kinds, NoCount)->GetText(), W("пехота"));
}

TEST(KVDScalarFields, DifferencesCompareValuesAndCarryNames) {
  // Base text, current text, expected difference. "№" stands for equal values, so "5" against "05"
  // is no change. Unlike in cells, exponents are not padded: 1.5E9, not 1.5E009.
  ExpectDifferences({
      {Int, nullptr, NoCount, "5", "05", "№"},
      {Int, nullptr, NoCount, "5", "6", "6"},
      {Float, nullptr, NoCount, "1.5", "1.50", "№"},
      {Float, nullptr, NoCount, "1", "0.333333333333", "0.333333333333"},
      {Float, nullptr, NoCount, "1", "22.123456789", "22.123456789"},
      {Float, nullptr, NoCount, "1", "1.234567891e-7", "1.234567891E-7"},
      {Float, nullptr, NoCount, "1", "1.5e9", "1.5E9"},
      {Enum, kinds, NoCount, "пехота", "конница", "конница"},
      {Enum, kinds, NoCount, "пехота", "ПЕХОТА", "№"},
  });
}

TEST(KVDScalarFields, PatchesAreReadAsCells) {
  ExpectPatches({
      {Int, nullptr, NoCount, "5", "+6", "+6"},
      {Enum, kinds, NoCount, "пехота", "флот", "флот"},
  });
}

TEST(KVDScalarFields, RejectedTextsLeaveTheFieldAsItWas) {
  // A blank before a number passes, one after it does not. 2147483648 and $80000000 are the same
  // number, one above the largest 32-bit int.
  ExpectRejectedTexts({
      {Int, nullptr, NoCount, "5", "7 "},
      {Int, nullptr, NoCount, "5", "2147483648"},
      {Int, nullptr, NoCount, "5", "$80000000"},
      {Int, nullptr, NoCount, "5", "1.5"},
      {Float, nullptr, NoCount, "1.5", "1,5"},
      {Float, nullptr, NoCount, "1.5", "1e400"},
      {Float, nullptr, NoCount, "1.5", "inf"},
      {Enum, kinds, NoCount, "конница", "чайка"},
  });
}

TEST(KVDScalarFields, RealValuesReadAsIntegersRoundHalvesToEven) {
  // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  for (const RoundingCase& c : HalfEvenCases) {
    tKVDFloatField field;
    field.SetRealValue(c.real);
    EXPECT_EQ(field.IntValue(), c.rounded) << c.real;
  }
  // Setting a value drops the kept text, so "2.5" must not come back.
  tKVDFloatField field;
  field.SetText("2.5");
  field.SetIntValue(7);
  EXPECT_EQ(field.RealValue(), 7);
  EXPECT_EQ(field.GetText(), "7");
}

TEST(KVDScalarFields, AnEntryOutsideTheValueListIsNotWritten) {
  auto kind = Parsed(Enum, kinds, NoCount, "флот");
  // The index is accepted unchecked; the lookup in GetText is what throws.
  kind->SetIntValue(3);
  EXPECT_THROW(kind->GetText(), EListError);
  auto unlisted = Make(Enum, nullptr, NoCount); // a column without a value list
  EXPECT_THROW(unlisted->GetText(), EListError);
  EXPECT_THROW(unlisted->SetText("x"), EKVDTableError);
}
