#pragma once
// The game's string files: key/value strings and keyed sub-lists (ordered lists of texts that
// the game indexes by position).

#include "KVDProblems.h"
#include "StringList.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorkant {

// The difference of one string file against another, as `tKVDLocalisation::Difference` gives it
// and `Apply` takes it: entries key=value, and for each changed sub-list the entry "_NAME=_" with
// a list attached in which "№" stands for an item equal to the base's. The holder owns the
// attached lists; clearing or destroying it frees them. Patches build one the same way.
class tKVDDifference {
public:
  const tStringList& Entries() const { return EntryList; }
  void Clear();
  void Add(std::string_view text) { EntryList.Add(text); }
  // Adds the entry with a new, empty list attached and returns that list.
  tStringList& AddSubList(std::string_view text);

private:
  tStringList EntryList;
  std::deque<tStringList> SubLists; // a deque keeps the attached lists where they are
};

// One string file in memory. A string is the entry key=value; a sub-list named NAME is the entry
// "_NAME=_" with an attached list of its items, owned by this object. A name belongs either to
// strings (a key may repeat) or to one sub-list, never to both, so every lookup by name finds
// the kind it expects; whatever would break that is refused with an EConvertError.
class tKVDLocalisation {
public:
  tKVDLocalisation();
  virtual ~tKVDLocalisation() = default;
  tKVDLocalisation(const tKVDLocalisation&) = delete;
  tKVDLocalisation& operator=(const tKVDLocalisation&) = delete;

  // Replaces the contents by the file's. A file that cannot be read raises EInOutError and leaves
  // this empty; a malformed line raises EConvertError (EListError for a sub-list item outside a
  // sub-list) naming the file and line, and the entries read before it stay.
  virtual void LoadFromFile(const std::filesystem::path& path);
  // Reads the file as LoadFromFile does, going on past a malformed line: each is reported as an
  // error (ELineError), and a key given a second string as a warning.
  void LoadReporting(const std::filesystem::path& path, const tProblemReport& report);
  // Writes the file atomically: the very bytes it was read from while it holds what was read
  // from them, else the whole file anew. A text the format cannot carry raises EConvertError
  // before anything is written.
  virtual void SaveToFile(const std::filesystem::path& path) const;
  // The bytes SaveToFile writes; raises the same EConvertError, without the path.
  std::string FormatFile() const;
  // Adds to out (not cleared) the strings whose key contains keyPattern and whose whole text
  // contains valuePattern, letter case ignored; an empty pattern passes everything.
  virtual void Filter(tStringList& out, std::string_view keyPattern,
                      std::string_view valuePattern) const;
  // Fills out (cleared first) with what this file holds that base does not: strings absent from
  // base, and per sub-list the items that differ by position. Nothing is ever removed by it.
  virtual void Difference(const tKVDLocalisation& base, tKVDDifference& out) const;
  // Merges a difference shaped like Difference's into this file. An entry that cannot be applied
  // raises EConvertError naming its key; the entries before it stay applied.
  virtual void Apply(const tStringList& diff);
  // Exchanges all entries and sub-lists with other; a file read aside takes this one's place.
  void SwapContents(tKVDLocalisation& other) noexcept;
  // Replaces the contents by a copy of other's.
  void CopyFrom(const tKVDLocalisation& other);
  // True when both hold the same entries, sub-list items included.
  bool SameContents(const tKVDLocalisation& other) const;
  // What writing this over the bytes of a string file changes, in strings and sub-list items: a
  // string of a key that those bytes give other strings, one added or gone; an item that differs
  // from theirs at its position, added or gone. Bytes that do not read as a string file hold
  // nothing.
  int ChangedEntries(std::string_view fileBytes) const;

  int Count() const { return EntryList.Count(); }
  // The entry's name; a sub-list's begins with "_".
  std::string_view NameAt(int i) const { return EntryList.NameAt(i); }
  // The sub-list of entry i, or nullptr for a string. Valid until the next load.
  tStringList* SubListAt(int i) const { return EntryList.ListAt(i); }
  std::string ValueOf(std::string_view key) const { return EntryList.ValueOf(key); }
  // Replaces the string of that key (one of them, when the key repeats) by key=value.
  void SetValue(std::string_view key, std::string_view value);
  // Replaces the very string oldText (key=value) by key=newValue, so that an editor showing each
  // string of a repeated key changes the one it shows; without oldText it acts as SetValue.
  void ReplaceString(std::string_view oldText, std::string_view newValue);
  // Removes the very string text (key=value); nothing when there is none.
  void RemoveString(std::string_view text);
  // The sub-list of that name (which begins with "_"), or nullptr when there is none.
  tStringList* SubListNamed(std::string_view name) const;
  // All entries, sorted; for lookups by name.
  const tStringList& Entries() const { return EntryList; }

  // For editors, before they store a typed text: raise EConvertError naming the key or sub-list
  // when the text cannot be written to the file and read back unchanged.
  static void CheckStorableValue(std::string_view key, std::string_view value);
  static void CheckStorableItem(std::string_view listName, int index, std::string_view item);

private:
  friend class tStringFileReader;

  tStringList EntryList;
  std::deque<tStringList> SubLists; // the lists attached to EntryList
  // The bytes of the file read, shared by copies; none for a file made anew or changed since
  // by a load that failed.
  std::shared_ptr<const std::string> ReadBytes;
  // The change stamp when the contents last held what ReadBytes say; none when not known.
  mutable std::optional<std::uint64_t> ReadStamp;
  // What a walk along the contents gives, equal for equal contents: a file whose shape is not
  // that of the contents read holds something else without reading those bytes again.
  struct tShape {
    std::uint64_t Texts = 0, Bytes = 0; // entries and sub-list items; the bytes of their texts
    bool operator==(const tShape&) const = default;
  };
  tShape ReadShape;

  std::uint64_t ChangeStamp() const;
  tShape Shape() const;
  bool HoldsWhatWasRead() const;

  void Clear();
  void ReadFile(const std::filesystem::path& path, const tProblemReport* report);
  int FindName(std::string_view name, bool subList) const;
  tStringList& ProvideSubList(std::string_view name);
  void ApplySubList(std::string_view name, const tStringList& items);
};

} // namespace vorkant
