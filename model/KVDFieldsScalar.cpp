// Scalar cells: an integer, a real number, one entry of the value list.

#include "KVDFields.h"
#include "KVDFieldsHelpers.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

namespace vorkant {

using namespace fields;

// Each cell turns its text into a number through a setter, which also calls Changed(), and formats
// it back from the stored number. A difference is the unchanged marker when the base holds an
// equal number, otherwise the cell's own value as text. The enumeration stores just an index into
// its value list.
VORKANT_DEFINE_FIELD_CLASS(tKVDIntField, tKVDField);
VORKANT_DEFINE_FIELD_CLASS(tKVDFloatField, tKVDIntField);
VORKANT_DEFINE_FIELD_CLASS(tKVDEnumField, tKVDIntField);

// ---- integer -------------------------------------------------------------------------------

void tKVDIntField::SetIntValue(std::int32_t n) {
  mIntValue = n;
  Changed();
}

void tKVDIntField::ParseValue(std::string_view text) {
  // Conversion runs before the setter, so if it throws, the old value stays.
  SetIntValue(text.empty() ? 0 : StrToInt(text));
}

std::string tKVDIntField::FormatValue() const {
  return IntToStr(mIntValue);
}

std::string tKVDIntField::ValueDifference(const tKVDField& base) const {
  return base.IntValue() == mIntValue ? std::string(UnchangedMarker) : IntToStr(mIntValue);
}

// ---- real ----------------------------------------------------------------------------------

void tKVDFloatField::SetRealValue(double x) {
  mRealValue = x;
  // Keeps the integer in step with the real value; halves go to the even neighbour, so 2.5 gives
  // 2.
  mIntValue = RoundHalfEven(x);
  Changed();
}

void tKVDFloatField::SetIntValue(std::int32_t n) {
  mIntValue = n;
  mRealValue = n;
  Changed();
}

void tKVDFloatField::ParseValue(std::string_view text) {
  SetRealValue(text.empty() ? 0 : StrToFloat(text));
}

std::string tKVDFloatField::FormatValue() const {
  return FormatGeneralExact(mRealValue, 8, 3);
}

// Compares the real values, not the rounded integers: 1.2 against 1.4 is a change, though both
// round to 1.
std::string tKVDFloatField::ValueDifference(const tKVDField& base) const {
  return base.RealValue() == mRealValue ? std::string(UnchangedMarker)
                                        : FormatGeneralExact(mRealValue, 8, 1);
}

// ---- enumeration ---------------------------------------------------------------------------

void tKVDEnumField::ParseValue(std::string_view text) {
  if (text.empty()) return SetIntValue(0);
  int k = IndexOfEntry(mValueList, text);
  // An unknown name is refused before anything is stored.
  if (k < 0) throw EConvertError();
  SetIntValue(k);
}

std::string tKVDEnumField::FormatValue() const {
  return std::string(EntryName(mValueList, mIntValue));
}

std::string tKVDEnumField::ValueDifference(const tKVDField& base) const {
  return base.IntValue() == mIntValue ? std::string(UnchangedMarker) : FormatValue();
}

} // namespace vorkant
