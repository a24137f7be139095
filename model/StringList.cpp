#include "StringList.h"

#include "Collation.h"
#include "Errors.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <vector>

namespace vorkant {
namespace {

[[noreturn]] void IndexError(int i) {
  throw EListError(fmt::format("List index out of bounds ({})", i));
}

std::string_view NameOf(std::string_view text) {
  size_t eq = text.find('=');
  return eq == std::string_view::npos ? std::string_view{} : text.substr(0, eq);
}

bool NeedsQuotes(std::string_view item) {
  return std::any_of(item.begin(), item.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 32 || c == '"' || c == ',';
  });
}

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

} // namespace

const tStringList::Entry& tStringList::At(int i) const {
  if (i < 0 || i >= Count()) IndexError(i);
  return Entries[static_cast<size_t>(i)];
}

tStringList::Entry& tStringList::At(int i) {
  if (i < 0 || i >= Count()) IndexError(i);
  return Entries[static_cast<size_t>(i)];
}

const std::string& tStringList::Item(int i) const {
  return At(i).Text;
}

void tStringList::SetItem(int i, std::string text) {
  if (IsSorted) throw EListError("Operation not allowed on sorted list");
  At(i).Text = std::move(text);
  DropNameIndex();
  ++Changes;
}

tAttached tStringList::ObjectAt(int i) const {
  return At(i).Object;
}

void tStringList::SetObjectAt(int i, tAttached object) {
  At(i).Object = object;
  ++Changes;
}

tStringList* tStringList::ListAt(int i) const {
  auto* list = std::get_if<tStringList*>(&At(i).Object);
  return list ? *list : nullptr;
}

int tStringList::IntegerAt(int i) const {
  auto* n = std::get_if<std::int32_t>(&At(i).Object);
  return n ? *n : -1;
}

int tStringList::AddWithObject(std::string text, tAttached object) {
  ++Changes;
  if (!IsSorted) {
    Entries.push_back({std::move(text), object, {}});
    if (NameIndexBuilt) IndexName(Count() - 1);
    return Count() - 1;
  }
  SortKey key = KeyOf(text);
  auto [found, position] = FindKey(key);
  if (found) return position;
  Entries.insert(static_cast<size_t>(position), {std::move(text), object, std::move(key)});
  return position;
}

void tStringList::Delete(int i) {
  At(i);
  Entries.erase(static_cast<size_t>(i));
  DropNameIndex();
  ++Changes;
}

void tStringList::Clear() {
  Entries.clear();
  DropNameIndex();
  ++Changes;
}

int tStringList::IndexOfText(std::string_view text) const {
  if (IsSorted) {
    auto [found, position] = FindSorted(text);
    return found ? position : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (SameText(Item(i), text)) return i;
  return -1;
}

int tStringList::IndexOfTextOf(const tStringList& other, int i) const {
  if (!IsSorted || !other.IsSorted || other.IsCaseSensitive != IsCaseSensitive)
    return IndexOfText(other.Item(i));
  auto [found, position] = FindKey(other.At(i).Key);
  return found ? position : -1;
}

int tStringList::IndexOfName(std::string_view name) const {
  if (!IsSorted) return IndexOfNameUnsorted(name);
  // Only the found position and the one after it are examined.
  std::string probe(name);
  probe += '=';
  int p = FindSorted(probe).Position;
  if (p >= Count()) return -1;
  if (SameText(NameAt(p), name)) return p;
  if (p + 1 < Count() && SameText(NameAt(p + 1), name)) return p + 1;
  return -1;
}

// Names compare equal exactly when their collation keys are equal, so the first entry of a
// name is found by its key instead of by comparing every entry before it.
int tStringList::IndexOfNameUnsorted(std::string_view name) const {
  if (!NameIndexBuilt) {
    for (int i = 0; i < Count(); ++i) IndexName(i);
    NameIndexBuilt = true;
  }
  auto found = NameIndex.find(CollationKey(name, IsCaseSensitive));
  return found == NameIndex.end() ? -1 : found->second;
}

// Entries without "=" have no name; an entry whose name is indexed already stays second.
void tStringList::IndexName(int i) const {
  const std::string& text = Item(i);
  if (text.find('=') != std::string::npos)
    NameIndex.emplace(CollationKey(NameOf(text), IsCaseSensitive), i);
}

void tStringList::DropNameIndex() {
  NameIndex.clear();
  NameIndexBuilt = false;
}

int tStringList::IndexOfAttached(tAttached object) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i).Object == object) return i;
  return -1;
}

std::string_view tStringList::NameAt(int i) const {
  return NameOf(Item(i));
}

std::string_view tStringList::ValueAt(int i) const {
  std::string_view text = Item(i);
  size_t eq = text.find('=');
  return eq == std::string_view::npos ? std::string_view{} : text.substr(eq + 1);
}

std::string tStringList::ValueOf(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string{} : std::string(ValueAt(i));
}

tStringList::tFound tStringList::FindSorted(std::string_view text) const {
  // Sorted lists compare precomputed collation keys, which order exactly as CompareTexts.
  if (IsSorted) return FindKey(KeyOf(text));
  return FindByComparison(text);
}

tStringList::SortKey tStringList::KeyOf(std::string_view text) const {
  return SortKey(CollationKey(text, IsCaseSensitive));
}

// Where the binary search stops, found from the run of entries equal to the key: two searches
// over the chunks find the run, and the probes of the binary search follow from its ends.
tStringList::tFound tStringList::FindKey(const SortKey& key) const {
  const size_t first =
      Entries.partition_point([&](const Entry& e) { return e.Key.Compare(key) < 0; });
  if (first == Entries.size() || Entries[first].Key.Compare(key) != 0)
    return {false, static_cast<int>(first)};
  size_t end = first + 1;
  // Equal entries meet only where switching sorting or case on has brought them together.
  if (end < Entries.size() && Entries[end].Key.Compare(key) == 0)
    end = Entries.partition_point([&](const Entry& e) { return e.Key.Compare(key) <= 0; });
  return FirstProbeWithin(static_cast<int>(first), static_cast<int>(end) - 1);
}

// The binary search over positions whose entries are below the key before first, equal to it
// from first to last, and above it after last: it stops at its first probe in the run.
tStringList::tFound tStringList::FirstProbeWithin(int first, int last) const {
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (mid < first)
      lo = mid + 1;
    else if (mid > last)
      hi = mid - 1;
    else
      return {true, mid};
  }
  return {false, lo};
}

// The binary search itself, comparing texts; an unsorted list gets what it finds.
tStringList::tFound tStringList::FindByComparison(std::string_view text) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareTexts(Entries[static_cast<size_t>(mid)].Text, text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        lo = mid;
      }
    }
  }
  return {found, lo};
}

// Big-endian, so that numbers order as the bytes; a short key is padded with zeros, which
// leaves a tie to the whole comparison.
tStringList::SortKey::SortKey(std::string bytes) : Bytes(std::move(bytes)) {
  unsigned char head[sizeof Head] = {};
  std::memcpy(head, Bytes.data(), std::min(Bytes.size(), sizeof head));
  for (size_t i = 0; i < sizeof head; ++i) Head[i / 8] = Head[i / 8] << 8 | head[i];
}

int tStringList::SortKey::Compare(const SortKey& other) const {
  for (int i = 0; i < 2; ++i)
    if (Head[i] != other.Head[i]) return Head[i] < other.Head[i] ? -1 : 1;
  return Bytes.compare(other.Bytes);
}

void tStringList::CopyFrom(const tStringList& other) {
  Clear();
  other.Entries.for_each([this](const Entry& e) { AddWithObject(e.Text, e.Object); });
}

std::string tStringList::JoinCommaText() const {
  if (Count() == 1 && Item(0).empty()) return "\"\"";
  std::string out;
  bool first = true;
  Entries.for_each([&](const Entry& e) {
    if (!first) out += ',';
    first = false;
    if (!NeedsQuotes(e.Text)) {
      out += e.Text;
      return;
    }
    out += '"';
    for (char c : e.Text) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  });
  return out;
}

void tStringList::SplitCommaText(std::string_view text) {
  Clear();
  size_t i = 0;
  const size_t n = text.size();
  // Byte 0 never occurs in list texts; skipping it with the blanks keeps the scan finite.
  auto skipBlanks = [&] {
    while (i < n && IsBlankOrControl(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string item;
    if (text[i] == '"') {
      // An unterminated quoted item takes the rest of the text.
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      size_t from = i;
      while (i < n && !IsBlankOrControl(text[i]) && text[i] != ',') ++i;
      item.assign(text.substr(from, i - from));
    }
    Add(std::move(item));
    skipBlanks();
    if (i < n && text[i] == ',') {
      if (i == n - 1) Add({});
      ++i;
      skipBlanks();
    }
  }
}

void tStringList::SetSorted(bool sorted) {
  if (sorted == IsSorted) return;
  IsSorted = sorted;
  DropNameIndex();
  if (sorted) {
    SortEntries();
  } else {
    Entries.for_each([](Entry& e) { e.Key = SortKey(); });
  }
}

void tStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == IsCaseSensitive) return;
  IsCaseSensitive = caseSensitive;
  DropNameIndex();
  if (IsSorted) SortEntries();
}

void tStringList::SortEntries() {
  ++Changes;
  std::vector<Entry> all;
  all.reserve(Entries.size());
  Entries.for_each([&](Entry& e) {
    e.Key = KeyOf(e.Text);
    all.push_back(std::move(e));
  });
  std::stable_sort(all.begin(), all.end(),
                   [](const Entry& a, const Entry& b) { return a.Key.Compare(b.Key) < 0; });
  Entries.clear();
  for (Entry& e : all) Entries.push_back(std::move(e));
}

int tStringList::CompareTexts(std::string_view a, std::string_view b) const {
  return vorkant::CompareTexts(a, b, IsCaseSensitive);
}

bool tStringList::SameText(std::string_view a, std::string_view b) const {
  return IsCaseSensitive ? a == b : CompareTexts(a, b) == 0;
}

std::string_view EntryDisplayText(const tStringList& list, int i) {
  return DelimitedField(list.Item(i), 2, '=');
}

} // namespace vorkant
