// Sets of value-list entries: the enumerated set and the build set with its groups.

#include "KVDFields.h"
#include "KVDFieldsHelpers.h"
#include "TextHelpers.h"

#include <optional>

namespace vorkant {

using namespace fields;

VORKANT_DEFINE_FIELD_CLASS(tKVDEnumSet, tKVDField);
VORKANT_DEFINE_FIELD_CLASS(tKVDBuildSet, tKVDEnumSet);

namespace {

constexpr int MaxMembers = static_cast<int>(tKVDEnumItems().size());

// The entry an item names, -1 when there is none. A final "1" after a letter is not part of the
// name (X1 names X, while X21 and X-1 are looked up as they stand).
int EntryOfItem(std::string_view item, const tStringList* names) {
  item = TrimBlanks(item);
  if (item.size() >= 2 && item.back() == '1' &&
      static_cast<unsigned char>(item[item.size() - 2]) > '9')
    item.remove_suffix(1);
  return item.empty() ? -1 : IndexOfEntry(names, item);
}

// Adds the entry an item names; entries from 256 on are accepted, dropped.
bool AddItem(std::string_view item, const tStringList* names, tKVDEnumItems& set) {
  const int k = EntryOfItem(item, names);
  if (k < 0) return false;
  if (k < MaxMembers) set.set(static_cast<std::size_t>(k));
  return true;
}

void ReadItem(std::string_view item, const tStringList* names, tKVDEnumItems& set) {
  if (!AddItem(item, names, set)) throw EConvertError();
}

// Leading quotes and braces each take one character off the end as well; a comma at the very
// end closes the list, two adjacent ones enclose an empty (refused) item. Nothing when an item
// names no entry: a build set then tries the text as a group list, and throwing for every such
// cell would cost more than reading it.
std::optional<tKVDEnumItems> TryReadSetText(std::string_view text, const tStringList* names) {
  std::size_t skip = 0;
  while (skip < text.size() && (text[skip] == '"' || text[skip] == '{')) ++skip;
  std::string_view rest = Slice(text, skip, text.size() - std::min(skip, text.size()));
  tKVDEnumItems set;
  std::size_t position = 0;
  while (position < rest.size()) {
    std::size_t comma = rest.find(',', position);
    if (!AddItem(Slice(rest, position, comma), names, set)) return std::nullopt;
    position = comma == std::string_view::npos ? rest.size() : comma + 1;
  }
  return set;
}

tKVDEnumItems ReadSetText(std::string_view text, const tStringList* names) {
  if (std::optional<tKVDEnumItems> set = TryReadSetText(text, names)) return *set;
  throw EConvertError();
}

// The names of the members that have an entry, in index order.
std::vector<std::string_view> MemberNames(const tKVDEnumItems& set, const tStringList* names) {
  std::vector<std::string_view> out;
  const int n = std::min(EntryCount(names), MaxMembers);
  for (int k = 0; k < n; ++k)
    if (set.test(static_cast<std::size_t>(k))) out.push_back(EntryName(names, k));
  return out;
}

// Sets of two fields may name entries of different lists (a base read with its own row names):
// they are then compared by the names of their members.
bool SameMembers(const tKVDEnumItems& a, const tStringList* aNames, const tKVDEnumItems& b,
                 const tStringList* bNames) {
  if (aNames == bNames) return a == b;
  std::vector<std::string_view> x = MemberNames(a, aNames), y = MemberNames(b, bNames);
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

std::string Join(const std::vector<std::string_view>& names, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += separator;
    out += names[i];
  }
  return out;
}

// Reads "{ { A,B}, { C}}" (the outer quote and brace pair not scanned) into groups; the text
// must hold at least one group.
std::vector<tKVDEnumItems> ReadGroupList(std::string_view text, const tStringList* names) {
  std::string_view scanned = Slice(text, 2, text.size() - std::min<std::size_t>(2, text.size()));
  std::vector<tKVDEnumItems> groups;
  std::size_t position = scanned.find('{');
  while (position != std::string_view::npos) {
    tKVDEnumItems group;
    std::size_t end = position + 1;
    if (Slice(scanned, end, end + 1) != "}") {
      do {
        std::size_t from = end;
        end = scanned.find_first_of(",}", from);
        if (end == std::string_view::npos) throw EConvertError();
        ReadItem(Slice(scanned, from, end), names, group);
        ++end;
      } while (scanned[end - 1] != '}');
    }
    groups.push_back(group);
    std::size_t comma = scanned.find(',', end);
    position = comma == std::string_view::npos ? comma : scanned.find('{', comma);
  }
  if (groups.empty()) throw EConvertError();
  return groups;
}

} // namespace

// ---- enumerated set ------------------------------------------------------------------------

tKVDEnumSet::tKVDEnumSet() {
  mMembers.set(0);
}

bool tKVDEnumSet::HasMember(int index) const {
  return index >= 0 && index < MaxMembers && mMembers.test(static_cast<std::size_t>(index));
}

void tKVDEnumSet::SetMembers(const tKVDEnumItems& members) {
  mMembers = members;
  Changed();
}

void tKVDEnumSet::ParseValue(std::string_view text) {
  SetMembers(ReadSetText(text, mValueList));
}

std::string tKVDEnumSet::FormatValue() const {
  std::vector<std::string_view> names = MemberNames(mMembers, mValueList);
  if (names.size() == 1) return std::string(names[0]);
  if (names.empty()) return {};
  return '"' + Join(names, ", ") + '"';
}

std::string tKVDEnumSet::ValueDifference(const tKVDField& base) const {
  const auto* other = dynamic_cast<const tKVDEnumSet*>(&base);
  if (!other) throw EInvalidCast();
  return SameMembers(mMembers, mValueList, other->mMembers, other->mValueList)
             ? std::string(UnchangedMarker)
             : GetText();
}

// ---- build set -----------------------------------------------------------------------------

const tKVDEnumItems& tKVDBuildSet::GetGroup(int i) const {
  CheckIndex(i, mGroups.size() + 1);
  return i == 0 ? Members() : mGroups[static_cast<std::size_t>(i - 1)];
}

void tKVDBuildSet::SetGroup(int i, const tKVDEnumItems& members) {
  CheckIndex(i, mGroups.size() + 2);
  if (i == 0) return SetMembers(members);
  if (i == GroupCount()) mGroups.emplace_back();
  mGroups[static_cast<std::size_t>(i - 1)] = members;
  Changed();
}

// A single group reads as a plain set text; the group list is tried only when that fails. A text
// that is neither is refused: taking no group from it would keep the old groups under a text
// that no longer describes them.
void tKVDBuildSet::ParseValue(std::string_view text) {
  std::vector<tKVDEnumItems> groups;
  if (std::optional<tKVDEnumItems> single = TryReadSetText(text, mValueList))
    groups.push_back(*single);
  else
    groups = ReadGroupList(text, mValueList);
  // All groups are stored together, only once every one has been read.
  SetMembers(groups.front());
  mGroups.assign(groups.begin() + 1, groups.end());
}

std::string tKVDBuildSet::FormatValue() const {
  if (mGroups.empty()) {
    std::vector<std::string_view> names = MemberNames(Members(), mValueList);
    if (names.empty()) return {};
    if (names.size() == 1) return "{ " + std::string(names[0]) + " }";
    return "\"{ " + Join(names, ", ") + " }\"";
  }
  std::string out = "\"{";
  for (int g = 0; g < GroupCount(); ++g) {
    std::vector<std::string_view> names = MemberNames(GetGroup(g), mValueList);
    out += names.empty() ? " {}" : " { " + Join(names, ",") + "}";
    out += ',';
  }
  out.back() = '}';
  return out + '"';
}

std::string tKVDBuildSet::ValueDifference(const tKVDField& base) const {
  const auto* other = dynamic_cast<const tKVDBuildSet*>(&base);
  if (other && !std::equal(mGroups.begin(), mGroups.end(), other->mGroups.begin(),
                           other->mGroups.end(), [&](const auto& mine, const auto& theirs) {
                             return SameMembers(mine, mValueList, theirs, other->mValueList);
                           }))
    return GetText();
  return tKVDEnumSet::ValueDifference(base);
}

} // namespace vorkant
