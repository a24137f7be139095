// Named parameters: "name(value), name(value)" cells with one element per value-list entry.
// Element access, differences and patches are those of the number lists.

#include "KVDFields.h"
#include "KVDFieldsHelpers.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

#include <algorithm>

namespace vorkant {

using namespace fields;

VORKANT_DEFINE_FIELD_CLASS(tKVDIntParams, tKVDIntList);
VORKANT_DEFINE_FIELD_CLASS(tKVDFloatParams, tKVDFloatList);
VORKANT_DEFINE_FIELD_CLASS(tKVDUnitParams, tKVDIntParams);

namespace {

// Reads the items of a parameter text into values (element k for the parameter of entry k),
// in any order, a repeated name taking the last value. read(names, k, value text) converts a
// value.
// A name that has no entry, or no element, raises EConvertError; values is then unchanged.
template <class T, class Read>
void ReadNamedItems(std::string_view text, bool braceOpens, const tStringList* list,
                    std::vector<T>& values, Read read) {
  // A parameter the text does not name is 0: what the field held before must not show through,
  // or the same text would read as different values in a field that is reused.
  thread_local std::vector<T> work;
  work.assign(values.size(), T{});
  std::string_view body = Enclosed(text, braceOpens);
  if (!body.empty() && !list) throw EConvertError();
  const tStringList::tEntryNames* names = body.empty() ? nullptr : &list->EntryNames();
  std::size_t position = 0;
  // Cells mostly name the parameters in the list's order.
  int expected = 0;
  while (position < body.size()) {
    std::size_t open = FindNear(body, '(', position);
    int k = names->IndexOf(TrimBlanks(Slice(body, position, open)), expected);
    expected = k + 1;
    if (k < 0 || static_cast<std::size_t>(k) >= work.size()) throw EConvertError();
    std::size_t valueStart = open == std::string_view::npos ? body.size() : open + 1;
    std::size_t close = FindNear(body, ')', valueStart);
    work[static_cast<std::size_t>(k)] = read(*names, k, TrimBlanks(Slice(body, valueStart, close)));
    position = close == std::string_view::npos ? body.size() : close + 2; // over ")" and ","
  }
  values.assign(work.begin(), work.end());
}

// A double quote, then name, open, value, close for every parameter that has both an entry and
// an element, separated by ", ", then a double quote.
template <class Write>
std::string WriteNamedItems(const tStringList* names, std::size_t count, std::string_view open,
                            std::string_view close, Write write) {
  const std::size_t n = std::min(static_cast<std::size_t>(EntryCount(names)), count);
  std::string out = "\"";
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += ", ";
    out += EntryName(names, static_cast<int>(i));
    out += open;
    out += write(i);
    out += close;
  }
  return out + '"';
}

} // namespace

// ---- integer parameters --------------------------------------------------------------------

void tKVDIntParams::SetValueList(const tStringList* list) {
  tKVDIntList::SetValueList(list);
  SetCount(EntryCount(list));
}

void tKVDIntParams::ParseValue(std::string_view text) {
  if (text.empty()) {
    mItems.assign(mItems.size(), 0);
    return;
  }
  ReadNamedItems(text, false, mValueList, mItems,
                 [](const auto&, int, std::string_view value) { return StrToInt(value); });
}

std::string tKVDIntParams::FormatValue() const {
  return WriteNamedItems(mValueList, mItems.size(), "(", ")",
                         [this](std::size_t i) { return IntToStr(mItems[i]); });
}

// ---- real parameters -----------------------------------------------------------------------

void tKVDFloatParams::SetValueList(const tStringList* list) {
  tKVDFloatList::SetValueList(list);
  SetCount(EntryCount(list));
}

void tKVDFloatParams::ParseValue(std::string_view text) {
  if (text.empty()) {
    mRealItems.assign(mRealItems.size(), 0);
    return;
  }
  ReadNamedItems(text, true, mValueList, mRealItems,
                 [](const auto&, int, std::string_view value) { return StrToFloat(value); });
}

std::string tKVDFloatParams::FormatValue() const {
  return WriteNamedItems(mValueList, mRealItems.size(), "(", ")",
                         [this](std::size_t i) { return RealItemText(static_cast<int>(i)); });
}

std::string tKVDFloatParams::RealItemText(int i) const {
  return FormatGeneralExact(GetRealItem(i), 8, 1);
}

// ---- unit parameters -----------------------------------------------------------------------

void tKVDUnitParams::ParseValue(std::string_view text) {
  if (text.empty()) {
    mItems.assign(mItems.size(), 0);
    mIsEmpty = true;
    return;
  }
  // A parameter with a name list is written as one of its names.
  ReadNamedItems(text, false, mValueList, mItems,
                 [](const tStringList::tEntryNames& names, int k, std::string_view value) {
                   const tStringList* choices = names.ListAt(k);
                   if (!choices) return StrToInt(value);
                   int index = choices->IndexOfName(value);
                   if (index < 0) throw EConvertError();
                   return index;
                 });
  mIsEmpty = false;
}

void tKVDUnitParams::CheckItems(const std::vector<std::int32_t>& items) const {
  const std::size_t n = std::min(items.size(), static_cast<std::size_t>(EntryCount(mValueList)));
  for (std::size_t i = 0; i < n; ++i) {
    const tStringList* choices = mValueList->ListAt(static_cast<int>(i));
    if (choices && (items[i] < 0 || items[i] >= choices->Count()))
      throw EConvertError(fmt::format("parameter {} has no choice {}",
                                      EntryName(mValueList, static_cast<int>(i)), items[i]));
  }
}

std::string tKVDUnitParams::FormatValue() const {
  // An empty cell is written empty while every value is still the 0 it reads as, so an editor
  // storing back what it shows leaves it empty; a value set since (by an editor or a patch) is
  // written rather than lost.
  bool untouched = std::all_of(mItems.begin(), mItems.end(), [](std::int32_t n) { return n == 0; });
  if (mIsEmpty && untouched) return {};
  return WriteNamedItems(mValueList, mItems.size(), "( ", " )", [this](std::size_t i) {
    const tStringList* choices = mValueList->ListAt(static_cast<int>(i));
    return choices ? std::string(choices->NameAt(mItems[i])) : IntToStr(mItems[i]);
  });
}

bool IsParameterClass(const tKVDFieldClass* type) {
  return type == &tKVDIntParams::ClassInfo || type == &tKVDUnitParams::ClassInfo ||
         type == &tKVDFloatParams::ClassInfo;
}

} // namespace vorkant
