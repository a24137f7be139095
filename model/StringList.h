#pragma once
// The ordered list of text entries that every part of the system is built on. Most entries have
// the form name=value (split at the first "="); each may carry an attached list or integer that
// the list never owns.

#include "ChunkedSequence.h"
#include "Collation.h"
#include "TextHelpers.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vorkant {

class tStringList;

// Room for texts that never moves: a text kept here stays where it is until Clear, so a list's
// entries view their texts instead of owning a copy each, and texts gathered for a list can pass
// to it uncopied. Blocks grow from small to large, so a list of a few short entries holds little
// room.
class tTextBlocks {
public:
  // A copy of the parts one after another.
  std::string_view Keep(std::initializer_list<std::string_view> parts);
  std::string_view Keep(std::string_view text) { return Keep({text}); }
  // Takes the blocks of other over, with what they hold; other is left empty.
  void Adopt(tTextBlocks& other);
  void Clear();

private:
  static constexpr size_t FirstBlock = 64, LargestBlock = size_t{1} << 16;
  std::vector<std::unique_ptr<char[]>> Blocks;
  char* Free = nullptr;
  size_t Left = 0, LastBlock = 0;
};

// Names as entries spell them, each with a number, in a table probed in place: the lookups of
// cells that name entries run once for every cell a table reads. The names are views of texts
// that must stay where they are while the table is kept.
class tSpelledNames {
public:
  // Room for that many names in all, made at once.
  void Reserve(size_t names);
  // Keeps the number of a name added before; whether the name is new.
  bool Add(std::string_view name, int number);
  // The number of the name, or -1 when it was not added.
  int Find(std::string_view name) const;

private:
  struct tSlot {
    std::string_view Name;
    int Number = -1; // -1 for a free slot
  };
  std::vector<tSlot> Slots; // a power of two of them, at most three quarters taken
  size_t Taken = 0;

  static size_t Hash(std::string_view name);
  // The slot of the name, or the free one where it would go; there are slots.
  size_t SlotOf(std::string_view name) const;
};

// What an entry may carry: nothing, a borrowed list (sub-lists, named lists, name lists), or an
// integer (row numbers of row-name lists).
using tAttached = std::variant<std::monostate, tStringList*, std::int32_t>;

class tStringList {
public:
  tStringList() = default;
  tStringList(const tStringList&) = delete;
  tStringList& operator=(const tStringList&) = delete;
  tStringList(tStringList&&) = default;
  tStringList& operator=(tStringList&&) = default;

  int Count() const { return static_cast<int>(Entries.size()); }
  // The sizes of the entries' texts added up.
  std::uint64_t TextBytes() const;
  std::string_view Item(int i) const;
  void SetItem(int i, std::string_view text);
  tAttached ObjectAt(int i) const;
  void SetObjectAt(int i, tAttached object);
  // The attached list of entry i, or nullptr when it carries none.
  tStringList* ListAt(int i) const;
  // The attached integer of entry i, or -1 when it carries none.
  int IntegerAt(int i) const;

  int Add(std::string_view text) { return AddWithObject(text, {}); }
  int AddWithObject(std::string_view text, tAttached object);
  // An entry to add, whose text AddAll copies.
  struct tNewEntry {
    std::string_view Text;
    tAttached Object;
  };
  // Adds the entries as AddWithObject would, one after another; a sorted list sorts them once
  // instead of placing each.
  void AddAll(std::span<const tNewEntry> entries);
  // The same for entries whose texts are kept in texts, which it leaves empty: an unsorted list
  // takes them over uncopied, a sorted one copies them in its own order.
  void AddAll(std::span<const tNewEntry> entries, tTextBlocks& texts);
  void Delete(int i);
  // Delete(i), then Add(text); a sorted list whose entry i gives way to a text that sorts at the
  // same place changes that entry instead. Returns where the text stands.
  int Replace(int i, std::string_view text);
  // A text with its collation head, which sorted lists compare first.
  struct tHeadedText {
    std::string_view Text;
    tCollationHead Head;
  };
  // The same for a text given with its head.
  int Replace(int i, const tHeadedText& text);
  void Clear();

  int IndexOfText(std::string_view text) const;
  // IndexOfText of the text of entry i of another list; a sorted list lends the entry's
  // collation head instead of having it computed again.
  int IndexOfTextOf(const tStringList& other, int i) const;
  int IndexOfName(std::string_view name) const;
  // Every entry's name and attached list, read once after a change, for a cell that names
  // entries one after another, mostly in the list's order: a name found where it is expected
  // needs no lookup.
  class tEntryNames {
  public:
    // IndexOfName(name) of the list, tried at entry expected first.
    int IndexOf(std::string_view name, int expected) const;
    // ListAt(i) of the list.
    const tStringList* ListAt(int i) const { return Lists[static_cast<size_t>(i)]; }

  private:
    friend class tStringList;
    const tStringList* Owner = nullptr;
    std::uint64_t ReadAtChange = 0;
    // Entry i's name, when entry i is the first of its name: only then is i the answer.
    std::vector<std::string_view> FirstNames;
    std::vector<bool> IsFirst;
    std::vector<const tStringList*> Lists;
  };
  const tEntryNames& EntryNames() const;
  // Builds now what the lookups above build when first asked: the name index of this list and
  // of the lists attached to its entries, and with entryNames this list's EntryNames. Lookups
  // from several threads at once then only read.
  void PrepareLookups(bool entryNames) const;
  int IndexOfAttached(tAttached object) const;
  std::string_view NameAt(int i) const;
  // Everything after the first "=" of entry i; empty when it has none.
  std::string_view ValueAt(int i) const;
  std::string ValueOf(std::string_view name) const;

  struct tFound {
    bool Found;
    int Position;
  };
  tFound FindSorted(std::string_view text) const;
  // FindSorted of the text of every entry of other, in its order; a list sorted at least as
  // finely as this one is walked beside this one instead of searched entry by entry.
  std::vector<tFound> PlacesOf(const tStringList& other) const;
  // The entries' texts with their heads: a sorted list lends them, an unsorted one makes them.
  std::vector<tHeadedText> HeadedTexts() const;
  // FindSorted of each text, found in one walk beside this sorted list, when every text sorts
  // here at or after the one before it; nothing otherwise.
  std::optional<std::vector<tFound>> PlacesAlong(std::span<const tHeadedText> texts) const;

  void CopyFrom(const tStringList& other);
  std::string JoinCommaText() const;
  void SplitCommaText(std::string_view text);

  bool Sorted() const { return IsSorted; }
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return IsCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  int CompareTexts(std::string_view a, std::string_view b) const;
  // The collation head of entry i of a sorted list; none for an unsorted list.
  tCollationHead HeadAt(int i) const;
  // Grows with every change of the entries, their texts and attached objects, and their order:
  // an equal count means the list was not changed in between.
  std::uint64_t ChangeCount() const { return Changes; }

private:
  struct Entry {
    std::string_view Text; // kept in Texts; a replaced text's room is freed only by Clear
    tAttached Object;
    tCollationHead Head; // kept while the list is sorted
  };
  using tEntryRefs = std::vector<Entry*>;

  ChunkedSequence<Entry> Entries;
  tTextBlocks Texts;
  bool IsSorted = false;
  bool IsCaseSensitive = false;
  std::uint64_t Changes = 0;
  // An unsorted list answers lookups by name from this index: the key of a name (NameKey) and
  // the first entry of that name; the entries whose names have no key are listed apart.
  struct tNameIndex {
    std::unordered_map<std::string, int, tTextHash, std::equal_to<>> Keyed;
    // The answer for each keyed name as an entry spells it, found without making a key: names
    // are mostly looked up as they are listed.
    tSpelledNames Listed;
    std::vector<int> Unkeyed;
  };
  // Built at the first lookup, kept while entries are appended; most lists are never asked.
  mutable std::unique_ptr<tNameIndex> Names;
  // Built at the first call of EntryNames, dropped with the name index.
  mutable std::unique_ptr<tEntryNames> KeptEntryNames;

  const Entry& At(int i) const;
  Entry& At(int i);
  tCollationHead HeadOf(const Entry& entry) const;
  int Compare(const Entry& entry, std::string_view text, tCollationHead head) const;
  int Insert(Entry entry);
  static tEntryRefs RefsOf(ChunkedSequence<Entry>& entries);
  // An entry's head and position, which sorting moves instead of the entry.
  struct tSortItem {
    tCollationHead Head;
    std::uint32_t Position;
  };
  template <typename TextOf> static std::vector<tSortItem> ItemsOf(size_t count, TextOf textOf);
  template <typename TextOf>
  int Compare(const tSortItem& x, const tSortItem& y, const TextOf& textOf) const;
  template <typename TextOf> void Sort(std::vector<tSortItem>& items, const TextOf& textOf) const;
  static void Permute(const tEntryRefs& at, const std::vector<tSortItem>& order);
  // Appends the entries to an unsorted list, their texts copied or, kept in Texts already, not.
  void Append(std::span<const tNewEntry> added, bool copyTexts);
  void MergeIn(std::span<const tNewEntry> added);
  void SortEntries();
  void DropNameIndex();
  void BuildNameIndex() const;
  void IndexName(int i) const;
  int IndexOfNameUnsorted(std::string_view name) const;
  bool NameKey(std::string_view name, std::string& key) const;
  // Equality under CompareTexts; a case-sensitive list's texts are equal only byte for byte.
  bool SameText(std::string_view a, std::string_view b) const;
  tFound FindKey(std::string_view text, tCollationHead head) const;
  // The texts are a sequence of anything with a Text and its Head: entries, or headed texts.
  template <typename Sequence> std::vector<tFound> Walk(const Sequence& texts) const;
  tFound FirstProbeWithin(int first, int last) const;
  tFound FindByComparison(std::string_view text) const;
};

// What the editors show for entry i of a named list: the text after the name's "=", up to a
// further "="; empty when there is none.
std::string_view EntryDisplayText(const tStringList& list, int i);

// Entries gathered to join a list at once (AddAll), which sorts them once instead of placing
// each; an unsorted list takes their texts over as they are kept.
class tPendingEntries {
public:
  // The entry whose text is the parts one after another.
  void Add(std::initializer_list<std::string_view> textParts, tAttached object = {});
  // Adds the gathered entries to list in the order they were gathered, and forgets them.
  void AddTo(tStringList& list);
  size_t Count() const { return Entries.size(); }

private:
  std::vector<tStringList::tNewEntry> Entries;
  tTextBlocks Texts;
};

} // namespace vorkant
