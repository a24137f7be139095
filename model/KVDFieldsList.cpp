// Number lists: integer and real lists and the ship information. The positional reading,
// writing, difference and patch rules are written once here, for both element types.

#include "KVDFields.h"
#include "KVDFieldsHelpers.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

#include <algorithm>

namespace vorkant {

using namespace fields;

VORKANT_DEFINE_FIELD_CLASS(tKVDIntList, tKVDField);
VORKANT_DEFINE_FIELD_CLASS(tKVDFloatList, tKVDIntList);
VORKANT_DEFINE_FIELD_CLASS(tKVDShipInfo, tKVDIntList);

namespace {

std::string WriteReal(double x) {
  return FormatGeneralExact(x, 8, 3);
}

// Walks a text piece by piece at the commas.
class tPieces {
public:
  explicit tPieces(std::string_view text) : Text(text) {}

  // The next piece, trimmed; empty once the text is used up.
  std::string_view Next() {
    std::size_t comma = Text.find(',', Position);
    std::string_view piece = Slice(Text, Position, comma);
    Last = comma == std::string_view::npos;
    Position = Last ? Text.size() + 1 : comma + 1;
    return TrimBlanks(piece);
  }
  // Whether the piece just read ran to the end of the text.
  bool WasLast() const { return Last; }

private:
  std::string_view Text;
  std::size_t Position = 0;
  bool Last = false;
};

// The cell text of a list: an empty text zeroes every element; otherwise one element per piece,
// quotes or braces around the list ignored, pieces beyond the count ignored.
template <class T, class Read>
std::vector<T> ReadElements(std::string_view text, std::size_t count, Read read) {
  if (text.empty()) return std::vector<T>(count, T{});
  tPieces pieces(Enclosed(text, true));
  std::vector<T> items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items.push_back(read(pieces.Next()));
  return items;
}

template <class T, class Write> std::string JoinElements(const std::vector<T>& items, Write write) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += write(items[i]);
  }
  return out;
}

// A single element stands alone; any other count is quoted. An empty list is thus two quotes,
// which reads back as an empty list.
template <class T, class Write>
std::string WriteElements(const std::vector<T>& items, Write write) {
  if (items.size() == 1) return write(items[0]);
  return '"' + JoinElements(items, write) + '"';
}

// "№" for an element equal to the base's, else its text. Lists of different lengths (a level
// count changed) are written whole, so that applying gives exactly these elements.
template <class Get, class Write>
std::string PositionalDifference(int count, int baseCount, Get mine, Get base, Write write) {
  std::string out;
  bool changed = count != baseCount;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    if (count == baseCount && mine(i) == base(i)) {
      out += UnchangedMarker;
    } else {
      out += write(mine(i));
      changed = true;
    }
  }
  if (!changed) return std::string(UnchangedMarker);
  const std::string unchangedTail = "," + std::string(UnchangedMarker);
  while (out.ends_with(unchangedTail)) out.resize(out.size() - unchangedTail.size());
  return out;
}

// Applies pieces by position, "№" keeping an element; all or nothing.
template <class T, class Read>
void ApplyElements(std::vector<T>& items, std::string_view text, Read read) {
  std::vector<T> work = items;
  tPieces pieces(text);
  for (std::size_t i = 0; i < work.size(); ++i) {
    std::string_view piece = pieces.Next();
    if (piece != UnchangedMarker) work[i] = read(piece);
    if (pieces.WasLast()) break;
  }
  items = std::move(work);
}

} // namespace

// ---- integer list --------------------------------------------------------------------------

void tKVDIntList::SetCount(std::int32_t n) {
  n = std::max(n, 0);
  mItems.resize(static_cast<std::size_t>(n));
  tKVDField::SetCount(n);
}

void tKVDIntList::ParseValue(std::string_view text) {
  mItems = ReadElements<std::int32_t>(text, mItems.size(), StrToInt);
}

std::string tKVDIntList::FormatValue() const {
  return WriteElements(mItems, IntToStr);
}

std::string tKVDIntList::ValueDifference(const tKVDField& base) const {
  const auto* other = dynamic_cast<const tKVDIntList*>(&base);
  if (!other) throw EInvalidCast();
  auto item = [](const tKVDIntList& list) { return [&list](int i) { return list.GetItem(i); }; };
  return PositionalDifference(Count(), other->Count(), item(*this), item(*other), IntToStr);
}

void tKVDIntList::ApplyText(std::string_view text) {
  std::vector<std::int32_t> items = mItems;
  ApplyElements(items, text, StrToInt);
  CheckItems(items);
  mItems = std::move(items);
  Changed();
}

void tKVDIntList::CheckItems(const std::vector<std::int32_t>&) const {}

std::int32_t tKVDIntList::GetItem(int i) const {
  CheckIndex(i, mItems.size());
  return mItems[static_cast<std::size_t>(i)];
}

void tKVDIntList::SetItem(int i, std::int32_t n) {
  CheckIndex(i, mItems.size());
  mItems[static_cast<std::size_t>(i)] = n;
  Changed();
}

// ---- real list -----------------------------------------------------------------------------

void tKVDFloatList::SetCount(std::int32_t n) {
  tKVDIntList::SetCount(n);
  mItems.clear();
  mRealItems.resize(static_cast<std::size_t>(Count()));
}

void tKVDFloatList::ParseValue(std::string_view text) {
  mRealItems = ReadElements<double>(text, mRealItems.size(), StrToFloat);
}

std::string tKVDFloatList::FormatValue() const {
  return WriteElements(mRealItems, WriteReal);
}

std::string tKVDFloatList::ValueDifference(const tKVDField& base) const {
  const auto* other = dynamic_cast<const tKVDFloatList*>(&base);
  if (!other) throw EInvalidCast();
  auto item = [](const tKVDFloatList& list) {
    return [&list](int i) { return list.GetRealItem(i); };
  };
  return PositionalDifference(Count(), other->Count(), item(*this), item(*other), WriteReal);
}

void tKVDFloatList::ApplyText(std::string_view text) {
  ApplyElements(mRealItems, text, StrToFloat);
  Changed();
}

std::int32_t tKVDFloatList::GetItem(int i) const {
  return RoundHalfEven(GetRealItem(i));
}

void tKVDFloatList::SetItem(int i, std::int32_t n) {
  SetRealItem(i, n);
}

double tKVDFloatList::GetRealItem(int i) const {
  CheckIndex(i, mRealItems.size());
  return mRealItems[static_cast<std::size_t>(i)];
}

void tKVDFloatList::SetRealItem(int i, double x) {
  CheckIndex(i, mRealItems.size());
  mRealItems[static_cast<std::size_t>(i)] = x;
  Changed();
}

std::string tKVDFloatList::RealItemText(int i) const {
  return WriteReal(GetRealItem(i));
}

// ---- ship information ----------------------------------------------------------------------

tKVDShipInfo::tKVDShipInfo() {
  SetCount(5);
}

void tKVDShipInfo::ParseValue(std::string_view text) {
  // An empty cell holds no ship at all: its numbers are zero, as FormatValue writes it back.
  if (text.empty()) {
    mShipName.clear();
    return tKVDIntList::ParseValue(text);
  }
  // The name is everything after the fifth comma, commas of its own included: cutting it at
  // its first comma would lose the rest of it once the cell is written anew.
  std::string_view sixth = DelimitedField(text, 6, ',');
  std::size_t nameStart = sixth.empty() ? text.size() : sixth.data() - text.data();
  std::string_view name = text.substr(nameStart);
  tKVDIntList::ParseValue(std::string(Slice(text, 0, nameStart - 1)) + '"');
  name = Slice(name, 0, name.size() - 1); // the closing quote
  mShipName.assign(Slice(name, name.find_first_not_of(' '), name.size()));
}

std::string tKVDShipInfo::FormatValue() const {
  // A cell without a name keeps its numbers; only one that holds nothing at all stays empty.
  if (mShipName.empty()) {
    bool none = std::all_of(mItems.begin(), mItems.end(), [](std::int32_t n) { return n == 0; });
    return none ? std::string() : WriteElements(mItems, IntToStr);
  }
  return '"' + JoinElements(mItems, IntToStr) + ", " + mShipName + '"';
}

// A changed name makes the whole cell travel: the five numbers, then the name as a sixth piece,
// which readers that know the five numbers only pass over.
std::string tKVDShipInfo::ValueDifference(const tKVDField& base) const {
  const auto* other = dynamic_cast<const tKVDShipInfo*>(&base);
  if (!other || other->mShipName == mShipName) return tKVDIntList::ValueDifference(base);
  return JoinElements(mItems, IntToStr) + (mShipName.empty() ? "," : ", " + mShipName);
}

void tKVDShipInfo::ApplyText(std::string_view text) {
  std::size_t fifthComma = std::string_view::npos; // npos + 1 starts the search at 0
  for (int n = 0; n < 5 && (n == 0 || fifthComma != std::string_view::npos); ++n)
    fifthComma = text.find(',', fifthComma + 1);
  if (fifthComma == std::string_view::npos) return tKVDIntList::ApplyText(text);
  tKVDIntList::ApplyText(text.substr(0, fifthComma));
  std::string_view name = text.substr(fifthComma + 1);
  mShipName.assign(Slice(name, name.find_first_not_of(' '), name.size()));
}

} // namespace vorkant
