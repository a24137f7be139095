#include "StringList.h"

#include "Collation.h"
#include "Errors.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <future>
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

// Runs work(from, to) over [0, count): in two halves on two threads when count is large enough
// to pay for a thread.
template <typename Work> void InTwoHalves(size_t count, Work work) {
  constexpr size_t twoThreadsFrom = 1 << 14;
  if (count < twoThreadsFrom) return work(size_t{0}, count);
  auto firstHalf = std::async(std::launch::async, work, size_t{0}, count / 2);
  work(count / 2, count);
  firstHalf.get();
}

} // namespace

std::string_view tTextBlocks::Keep(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  if (size == 0) return {};
  if (size > Left) {
    LastBlock = std::max(size, std::clamp(2 * LastBlock, FirstBlock, LargestBlock));
    Free = Blocks.emplace_back(std::make_unique_for_overwrite<char[]>(LastBlock)).get();
    Left = LastBlock;
  }
  char* const text = Free;
  for (std::string_view part : parts) Free = std::copy(part.begin(), part.end(), Free);
  Left -= size;
  return {text, size};
}

void tTextBlocks::Adopt(tTextBlocks& other) {
  Blocks.insert(Blocks.end(), std::make_move_iterator(other.Blocks.begin()),
                std::make_move_iterator(other.Blocks.end()));
  other.Clear();
}

void tTextBlocks::Clear() {
  Blocks.clear();
  Free = nullptr;
  Left = LastBlock = 0;
}

void tSpelledNames::Reserve(size_t names) {
  size_t slots = std::max<size_t>(16, Slots.size());
  while (names * 4 > slots * 3) slots *= 2;
  if (slots == Slots.size()) return;
  std::vector<tSlot> old = std::exchange(Slots, std::vector<tSlot>(slots));
  for (const tSlot& slot : old)
    if (slot.Number >= 0) Slots[SlotOf(slot.Name)] = slot;
}

bool tSpelledNames::Add(std::string_view name, int number) {
  if ((Taken + 1) * 4 > Slots.size() * 3) Reserve(Taken + 1);
  tSlot& slot = Slots[SlotOf(name)];
  if (slot.Number >= 0) return false;
  slot = {name, number};
  ++Taken;
  return true;
}

int tSpelledNames::Find(std::string_view name) const {
  return Slots.empty() ? -1 : Slots[SlotOf(name)].Number;
}

// Names are short: a few multiplications over their eight-byte words tell them apart well
// enough, where a general string hash would take longer than the probe it serves.
size_t tSpelledNames::Hash(std::string_view name) {
  constexpr std::uint64_t Mix = 0x9E3779B97F4A7C15;
  std::uint64_t hash = name.size() * Mix;
  auto mix = [&](std::uint64_t word) { hash = (hash ^ word) * Mix; };
  auto wordAt = [&](size_t at) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, sizeof word);
    return word;
  };
  size_t at = 0;
  for (; at + 8 <= name.size(); at += 8) mix(wordAt(at));
  // The bytes after the last whole word: the last eight bytes, overlapping words read, or a
  // name shorter than a word byte by byte.
  if (at < name.size() && name.size() >= 8) {
    mix(wordAt(name.size() - 8));
  } else if (at < name.size()) {
    std::uint64_t word = 0;
    for (size_t k = 0; k < name.size(); ++k)
      word |= std::uint64_t{static_cast<unsigned char>(name[k])} << (8 * k);
    mix(word);
  }
  return static_cast<size_t>(hash ^ (hash >> 32));
}

size_t tSpelledNames::SlotOf(std::string_view name) const {
  const size_t mask = Slots.size() - 1;
  size_t i = Hash(name) & mask;
  while (Slots[i].Number >= 0 && Slots[i].Name != name) i = (i + 1) & mask;
  return i;
}

const tStringList::Entry& tStringList::At(int i) const {
  if (i < 0 || i >= Count()) IndexError(i);
  return Entries[static_cast<size_t>(i)];
}

tStringList::Entry& tStringList::At(int i) {
  if (i < 0 || i >= Count()) IndexError(i);
  return Entries[static_cast<size_t>(i)];
}

std::uint64_t tStringList::TextBytes() const {
  std::uint64_t bytes = 0;
  Entries.for_each([&](const Entry& entry) { bytes += entry.Text.size(); });
  return bytes;
}

std::string_view tStringList::Item(int i) const {
  return At(i).Text;
}

void tStringList::SetItem(int i, std::string_view text) {
  if (IsSorted) throw EListError("Operation not allowed on sorted list");
  At(i).Text = Texts.Keep(text);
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

int tStringList::AddWithObject(std::string_view text, tAttached object) {
  ++Changes;
  if (!IsSorted) {
    Entries.push_back({Texts.Keep(text), object, {}});
    if (Names) IndexName(Count() - 1);
    return Count() - 1;
  }
  const tCollationHead head = CollationHead(text);
  return Insert({Texts.Keep(text), object, head});
}

// Where a sorted list places the entry; an equal entry listed already keeps its place instead.
int tStringList::Insert(Entry entry) {
  auto [found, position] = FindKey(entry.Text, entry.Head);
  if (!found) Entries.insert(static_cast<size_t>(position), std::move(entry));
  return position;
}

void tStringList::AddAll(std::span<const tNewEntry> added) {
  if (!IsSorted) return Append(added, true);
  Changes += added.size();
  if (added.size() * 32 < Entries.size()) {
    // A few entries are placed one by one.
    for (const tNewEntry& entry : added)
      Insert({Texts.Keep(entry.Text), entry.Object, CollationHead(entry.Text)});
  } else {
    MergeIn(added);
  }
}

void tStringList::AddAll(std::span<const tNewEntry> added, tTextBlocks& texts) {
  // A sorted list copies the texts in its own order, so that a walk along the list reads them
  // one after another.
  if (IsSorted) {
    AddAll(added);
    texts.Clear();
    return;
  }
  Texts.Adopt(texts);
  Append(added, false);
}

void tStringList::Append(std::span<const tNewEntry> added, bool copyTexts) {
  const int first = Count();
  Entries.append(added.size(), [&](size_t k) {
    const std::string_view text = copyTexts ? Texts.Keep(added[k].Text) : added[k].Text;
    return Entry{text, added[k].Object, {}};
  });
  if (Names)
    for (int i = first; i < Count(); ++i) IndexName(i);
  Changes += added.size();
}

void tPendingEntries::Add(std::initializer_list<std::string_view> textParts, tAttached object) {
  Entries.push_back({Texts.Keep(textParts), object});
}

void tPendingEntries::AddTo(tStringList& list) {
  list.AddAll(Entries, Texts);
  Entries.clear();
}

// Of added entries equal to each other the first is kept, and none equal to a listed one: the
// list reads as if each had been added in turn. Each entry is made where it ends up.
void tStringList::MergeIn(std::span<const tNewEntry> added) {
  auto textOf = [&](std::uint32_t k) { return added[k].Text; };
  std::vector<tSortItem> items = ItemsOf(added.size(), textOf);
  Sort(items, textOf);
  const tEntryRefs listed = RefsOf(Entries);
  auto next = listed.begin();
  ChunkedSequence<Entry> merged;
  const tSortItem* runStart = nullptr;
  for (size_t k = 0; k < items.size(); ++k) {
    const tSortItem& item = items[k];
    // The added entries come in collation order, from all over: fetched ahead, their texts are
    // in the cache when they are copied.
    if (k + 16 < items.size()) __builtin_prefetch(&added[items[k + 16].Position]);
    if (k + 8 < items.size()) __builtin_prefetch(added[items[k + 8].Position].Text.data());
    if (runStart && Compare(*runStart, item, textOf) == 0) continue;
    runStart = &item;
    const tNewEntry& entry = added[item.Position];
    int c = -1;
    while (next != listed.end() && (c = Compare(**next, entry.Text, item.Head)) < 0)
      merged.push_back(std::move(**next++));
    if (next == listed.end() || c != 0)
      merged.push_back({Texts.Keep(entry.Text), entry.Object, item.Head});
  }
  for (; next != listed.end(); ++next) merged.push_back(std::move(**next));
  Entries = std::move(merged);
}

void tStringList::Delete(int i) {
  At(i);
  Entries.erase(static_cast<size_t>(i));
  DropNameIndex();
  ++Changes;
}

int tStringList::Replace(int i, std::string_view text) {
  return Replace(i, {text, IsSorted ? CollationHead(text) : tCollationHead{}});
}

int tStringList::Replace(int i, const tHeadedText& headed) {
  At(i);
  const auto [text, head] = headed;
  const bool staysInPlace = IsSorted && (i == 0 || Compare(At(i - 1), text, head) < 0) &&
                            (i + 1 == Count() || Compare(At(i + 1), text, head) > 0);
  if (!staysInPlace) {
    Delete(i);
    return Add(text);
  }
  At(i) = {Texts.Keep(text), {}, head};
  DropNameIndex();
  ++Changes;
  return i;
}

void tStringList::Clear() {
  Entries.clear();
  Texts.Clear();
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
  if (!IsSorted || !other.IsSorted) return IndexOfText(other.Item(i));
  // Heads hold primary weights only, the same at either strength.
  const Entry& entry = other.At(i);
  auto [found, position] = FindKey(entry.Text, entry.Head);
  return found ? position : -1;
}

int tStringList::IndexOfName(std::string_view name) const {
  if (!IsSorted) return IndexOfNameUnsorted(name);
  // Only the found position and the one after it are examined.
  thread_local std::string probe;
  probe.assign(name);
  probe += '=';
  int p = FindSorted(probe).Position;
  if (p >= Count()) return -1;
  if (SameText(NameAt(p), name)) return p;
  if (p + 1 < Count() && SameText(NameAt(p + 1), name)) return p + 1;
  return -1;
}

int tStringList::tEntryNames::IndexOf(std::string_view name, int expected) const {
  const size_t at = static_cast<size_t>(expected);
  if (at < IsFirst.size() && IsFirst[at] && FirstNames[at] == name) return expected;
  return Owner->IndexOfName(name);
}

const tStringList::tEntryNames& tStringList::EntryNames() const {
  if (KeptEntryNames && KeptEntryNames->Owner == this && KeptEntryNames->ReadAtChange == Changes)
    return *KeptEntryNames;
  auto names = std::make_unique<tEntryNames>();
  names->Owner = this;
  names->ReadAtChange = Changes;
  for (int i = 0; i < Count(); ++i) {
    const bool first = Item(i).find('=') != std::string::npos && IndexOfName(NameAt(i)) == i;
    names->FirstNames.push_back(first ? NameAt(i) : std::string_view());
    names->IsFirst.push_back(first);
    names->Lists.push_back(ListAt(i));
  }
  KeptEntryNames = std::move(names);
  return *KeptEntryNames;
}

void tStringList::PrepareLookups(bool entryNames) const {
  if (entryNames) EntryNames();
  // Attached lists are looked up by name; one attached twice, or to itself, is prepared once.
  std::vector<const tStringList*> lists{this};
  for (size_t k = 0; k < lists.size(); ++k) {
    if (!lists[k]->IsSorted) lists[k]->BuildNameIndex();
    for (int i = 0; i < lists[k]->Count(); ++i)
      if (const tStringList* attached = lists[k]->ListAt(i);
          attached && std::find(lists.begin(), lists.end(), attached) == lists.end())
        lists.push_back(attached);
  }
}

void tStringList::BuildNameIndex() const {
  if (Names) return;
  Names = std::make_unique<tNameIndex>();
  for (int i = 0; i < Count(); ++i) IndexName(i);
}

// Names compare equal exactly when their keys are equal, so the first entry of a name is found
// by its key instead of by comparing every entry before it.
int tStringList::IndexOfNameUnsorted(std::string_view name) const {
  BuildNameIndex();
  if (Names->Unkeyed.empty())
    if (const int listed = Names->Listed.Find(name); listed >= 0) return listed;
  auto sameName = [&](int i) { return SameText(NameAt(i), name); };
  thread_local std::string key;
  if (!NameKey(name, key)) {
    for (int i = 0; i < Count(); ++i)
      if (Item(i).find('=') != std::string::npos && sameName(i)) return i;
    return -1;
  }
  auto found = Names->Keyed.find(key);
  const int keyed = found == Names->Keyed.end() ? Count() : found->second;
  auto unkeyed = std::find_if(Names->Unkeyed.begin(), Names->Unkeyed.end(),
                              [&](int i) { return i > keyed || sameName(i); });
  if (unkeyed != Names->Unkeyed.end() && *unkeyed < keyed) return *unkeyed;
  return keyed < Count() ? keyed : -1;
}

// A case-sensitive list's names are equal only byte for byte.
bool tStringList::NameKey(std::string_view name, std::string& key) const {
  if (!IsCaseSensitive) return CaseFreeKey(name, key);
  key.assign(name);
  return true;
}

// Entries without "=" have no name; an entry whose name is indexed already stays second.
void tStringList::IndexName(int i) const {
  const std::string_view text = Item(i);
  if (text.find('=') == std::string_view::npos) return;
  thread_local std::string key;
  if (NameKey(NameOf(text), key)) {
    const int first = Names->Keyed.try_emplace(key, i).first->second;
    Names->Listed.Add(NameOf(text), first);
  } else {
    Names->Unkeyed.push_back(i);
  }
}

void tStringList::DropNameIndex() {
  Names.reset();
  KeptEntryNames.reset();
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
  // Sorted lists compare collation heads first, which order as CompareTexts where they differ.
  if (IsSorted) return FindKey(text, CollationHead(text));
  return FindByComparison(text);
}

std::vector<tStringList::tFound> tStringList::PlacesOf(const tStringList& other) const {
  // Case-sensitive order refines the case-free one, not the other way round.
  if (IsSorted && other.IsSorted && (other.IsCaseSensitive || !IsCaseSensitive))
    return Walk(other.Entries);
  std::vector<tFound> places;
  places.reserve(other.Entries.size());
  for (int j = 0; j < other.Count(); ++j) places.push_back(FindSorted(other.Item(j)));
  return places;
}

std::vector<tStringList::tHeadedText> tStringList::HeadedTexts() const {
  std::vector<tHeadedText> texts;
  texts.reserve(Entries.size());
  for (const Entry& entry : Entries)
    texts.push_back({entry.Text, IsSorted ? entry.Head : CollationHead(entry.Text)});
  return texts;
}

std::optional<std::vector<tStringList::tFound>>
tStringList::PlacesAlong(std::span<const tHeadedText> texts) const {
  if (!IsSorted) return std::nullopt;
  for (size_t k = 1; k < texts.size(); ++k)
    if (vorkant::CompareTexts(texts[k - 1].Text, texts[k - 1].Head, texts[k].Text, texts[k].Head,
                              IsCaseSensitive) > 0)
      return std::nullopt;
  return Walk(texts);
}

// The texts sort here each at or after the one before.
template <typename Sequence>
std::vector<tStringList::tFound> tStringList::Walk(const Sequence& texts) const {
  std::vector<tFound> places;
  places.reserve(texts.size());
  auto mine = Entries.begin();
  const auto end = Entries.end();
  int position = 0; // of mine, the first entry not below the texts still to come
  for (const auto& theirs : texts) {
    // Most entries of a list compared with its base have their very text there.
    int order = -1;
    while (mine != end &&
           (order = mine->Text == theirs.Text ? 0 : Compare(*mine, theirs.Text, theirs.Head)) < 0) {
      ++mine;
      ++position;
    }
    if (mine == end || order != 0) {
      places.push_back({false, position});
      continue;
    }
    // A run of equal entries is found where the binary search stops in it.
    auto next = mine;
    const bool run = ++next != end && SameText(next->Text, theirs.Text);
    places.push_back(run ? FindKey(theirs.Text, theirs.Head) : tFound{true, position});
  }
  return places;
}

int tStringList::Compare(const Entry& entry, std::string_view text, tCollationHead head) const {
  return vorkant::CompareTexts(entry.Text, entry.Head, text, head, IsCaseSensitive);
}

// Where the binary search stops, found from the run of entries equal to the key: two searches
// over the chunks find the run, and the probes of the binary search follow from its ends.
tStringList::tFound tStringList::FindKey(std::string_view text, tCollationHead head) const {
  const size_t first =
      Entries.partition_point([&](const Entry& e) { return Compare(e, text, head) < 0; });
  if (first == Entries.size() || Compare(Entries[first], text, head) != 0)
    return {false, static_cast<int>(first)};
  size_t end = first + 1;
  // Equal entries meet only where switching sorting or case on has brought them together.
  if (end < Entries.size() && Compare(Entries[end], text, head) == 0)
    end = Entries.partition_point([&](const Entry& e) { return Compare(e, text, head) <= 0; });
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
    Add(item);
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
  if (sorted) SortEntries();
}

void tStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == IsCaseSensitive) return;
  IsCaseSensitive = caseSensitive;
  DropNameIndex();
  if (IsSorted) SortEntries();
}

tStringList::tEntryRefs tStringList::RefsOf(ChunkedSequence<Entry>& entries) {
  tEntryRefs refs;
  refs.reserve(entries.size());
  entries.for_each([&](Entry& e) { refs.push_back(&e); });
  return refs;
}

// The head of each position's text; on two threads for many.
template <typename TextOf>
std::vector<tStringList::tSortItem> tStringList::ItemsOf(size_t count, TextOf textOf) {
  std::vector<tSortItem> items(count);
  InTwoHalves(count, [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const auto position = static_cast<std::uint32_t>(k);
      items[k] = {CollationHead(textOf(position)), position};
    }
  });
  return items;
}

// Differing heads decide without reading the texts.
template <typename TextOf>
int tStringList::Compare(const tSortItem& x, const tSortItem& y, const TextOf& textOf) const {
  if (x.Head.Usable() && y.Head.Usable() && x.Head != y.Head) return x.Head < y.Head ? -1 : 1;
  return vorkant::CompareTexts(textOf(x.Position), x.Head, textOf(y.Position), y.Head,
                               IsCaseSensitive);
}

// Into collation order, equal items in the order of their positions: what a stable sort gives,
// whatever the number of threads.
template <typename TextOf>
void tStringList::Sort(std::vector<tSortItem>& items, const TextOf& textOf) const {
  auto before = [&](const tSortItem& x, const tSortItem& y) {
    int c = Compare(x, y, textOf);
    return c != 0 ? c < 0 : x.Position < y.Position;
  };
  InTwoHalves(items.size(), [&](size_t from, size_t to) {
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(from),
              items.begin() + static_cast<std::ptrdiff_t>(to), before);
  });
  std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2),
                     items.end(), before);
}

// Moves the entry at order[k].Position to position k for every k, each entry once, along the
// cycles of the permutation.
void tStringList::Permute(const tEntryRefs& at, const std::vector<tSortItem>& order) {
  std::vector<bool> placed(order.size());
  for (size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    Entry held = std::move(*at[start]);
    size_t k = start;
    for (; order[k].Position != start; k = order[k].Position) {
      *at[k] = std::move(*at[order[k].Position]);
      placed[k] = true;
    }
    *at[k] = std::move(held);
    placed[k] = true;
  }
}

void tStringList::SortEntries() {
  ++Changes;
  const tEntryRefs at = RefsOf(Entries);
  auto textOf = [&](std::uint32_t k) -> std::string_view { return at[k]->Text; };
  std::vector<tSortItem> items = ItemsOf(at.size(), textOf);
  for (const tSortItem& item : items) at[item.Position]->Head = item.Head;
  Sort(items, textOf);
  Permute(at, items);
}

int tStringList::CompareTexts(std::string_view a, std::string_view b) const {
  return vorkant::CompareTexts(a, b, IsCaseSensitive);
}

tCollationHead tStringList::HeadAt(int i) const {
  return HeadOf(At(i));
}

tCollationHead tStringList::HeadOf(const Entry& entry) const {
  return IsSorted ? entry.Head : tCollationHead::None();
}

bool tStringList::SameText(std::string_view a, std::string_view b) const {
  return IsCaseSensitive ? a == b : CompareTexts(a, b) == 0;
}

std::string_view EntryDisplayText(const tStringList& list, int i) {
  return DelimitedField(list.Item(i), 2, '=');
}

} // namespace vorkant
