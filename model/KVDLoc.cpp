#include "KVDLoc.h"

#include "Codec.h"
#include "Errors.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <vector>

namespace vorkant {
namespace {

constexpr std::string_view Comment = "//";
constexpr size_t NotFound = std::string_view::npos;

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != NotFound;
}

// What keeps a text from standing between the double quotes of one line; empty when nothing.
// One pass over the text: every stored string is checked, and most are short.
std::string_view QuotingProblem(std::string_view text) {
  bool lineEnd = false, endOfFile = false;
  for (char c : text) {
    if (c == '"') return "a double quote";
    lineEnd |= c == '\r' || c == '\n';
    endOfFile |= c == '\x1A';
  }
  if (lineEnd) return "a line end";
  if (endOfFile) return "the end-of-file byte 0x1A";
  return {};
}

// Whether the text holds a byte that any problem below needs; most texts hold none. Eight bytes
// are looked at together: where a byte equals b, the word xor b repeated has a zero byte.
bool MayHoldProblem(std::string_view text) {
  constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
  auto holds = [](std::uint64_t word, unsigned char b) {
    const std::uint64_t x = word ^ (Ones * b);
    return (x - Ones) & ~x & Highs;
  };
  auto holdsAny = [&](std::uint64_t word) {
    return holds(word, '"') | holds(word, '\r') | holds(word, '\n') | holds(word, 0x1A) |
           holds(word, '/') | holds(word, '=');
  };
  std::uint64_t held = 0, word = 0;
  size_t at = 0;
  for (; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    held |= holdsAny(word);
  }
  // The zero bytes that fill the last word equal none of those bytes.
  word = 0;
  for (; at < text.size(); ++at) word = word << 8 | static_cast<unsigned char>(text[at]);
  return (held | holdsAny(word)) != 0;
}

// Keys and sub-list names sit on lines the reader cuts at "//", and an entry's name ends at "=".
std::string_view NameProblem(std::string_view name) {
  if (std::string_view problem = QuotingProblem(name); !problem.empty()) return problem;
  if (Holds(name, Comment)) return "\"//\"";
  if (Holds(name, "=")) return "\"=\"";
  return {};
}

// A value that holds "//" is written on two lines broken at the last blank before the first "//":
// the reader cuts only a value's first line at "//" and joins its lines with one blank. The
// first line is trimmed, so the blank must not follow another blank character. NotFound when no
// blank serves.
size_t CommentBreak(std::string_view value) {
  for (size_t p = std::min(value.find(Comment), value.size()); p-- > 0;)
    if (value[p] == ' ' && (p == 0 || static_cast<unsigned char>(value[p - 1]) > ' ')) return p;
  return NotFound;
}

std::string_view ValueProblem(std::string_view value) {
  if (std::string_view problem = QuotingProblem(value); !problem.empty()) return problem;
  if (Holds(value, Comment) && CommentBreak(value) == NotFound)
    return "\"//\" with no blank before it to break the line at";
  return {};
}

[[noreturn]] void Refuse(std::string_view kind, std::string_view name, std::string_view part,
                         std::string_view problem) {
  throw EConvertError(fmt::format("{} \"{}\": {} holds {}", kind, name, part, problem));
}

// A sub-list is saved as @["NAME"] for its name "_NAME"; items sit on single lines.
void CheckStorableSubList(std::string_view name, const tStringList& items) {
  if (!name.starts_with('_'))
    throw EConvertError(fmt::format("sub-list \"{}\": the name does not begin with \"_\"", name));
  if (std::string_view problem = NameProblem(name.substr(1)); !problem.empty())
    Refuse("sub-list", name, "the name", problem);
  for (int j = 0; j < items.Count(); ++j)
    tKVDLocalisation::CheckStorableItem(name, j, items.Item(j));
}

void WriteString(tTextWriter& out, std::string_view key, std::string_view value) {
  tKVDLocalisation::CheckStorableValue(key, value);
  out.WriteLine(Concat({"[\"", key, "\"]"}));
  if (!Holds(value, Comment)) return out.WriteLine(Concat({"{\"", value, "\"}"}));
  size_t at = CommentBreak(value);
  out.WriteLine(Concat({"{\"", value.substr(0, at)}));
  out.WriteLine(Concat({value.substr(at + 1), "\"}"}));
}

void WriteSubList(tTextWriter& out, std::string_view name, const tStringList& items) {
  CheckStorableSubList(name, items);
  out.WriteLine(Concat({"@[\"", name.substr(1), "\"]"}));
  for (int j = 0; j < items.Count(); ++j) out.WriteLine(Concat({"@{\"", items.Item(j), "\"}"}));
  out.WriteLine("");
}

// The line without blanks around it and without its comment; "//" starts one even inside quotes.
std::string_view WithoutComment(std::string_view line) {
  line = TrimBlanks(line);
  size_t comment = line.find(Comment);
  return comment == NotFound ? line : TrimBlanks(line.substr(0, comment));
}

// Where the name of a string's text key=value ends.
size_t NameEnd(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == NotFound)
    throw EConvertError(fmt::format("entry \"{}\" holds no \"=\"", EchoedValue(text)));
  return eq;
}

[[noreturn]] void RefuseClash(std::string_view name, bool subList) {
  throw EConvertError(subList ? fmt::format("sub-list \"{}\" has the name of a string", name)
                              : fmt::format("string \"{}\" has the name of a sub-list", name));
}

// Adds to out the entry of a sub-list whose items differ from the base's at the same position,
// "№" standing for each equal item; a base without that sub-list gets all items.
void AddSubListDifference(tKVDDifference& out, std::string_view name, std::string_view text,
                          const tStringList& items, const tStringList* base) {
  tStringList* changed = base ? nullptr : &out.AddSubList(text);
  for (int j = 0; j < items.Count(); ++j) {
    const std::string_view item = items.Item(j);
    if (base && j < base->Count() && item == base->Item(j)) {
      if (changed) changed->Add(UnchangedMarker);
      continue;
    }
    // Apply would take the text "№" for an unchanged item and lose the change.
    if (base && item == UnchangedMarker)
      throw EConvertError(fmt::format("sub-list \"{}\": item {} is the text \"{}\", which a "
                                      "difference cannot carry",
                                      name, j + 1, UnchangedMarker));
    if (!changed) {
      changed = &out.AddSubList(text);
      for (int k = 0; k < j; ++k) changed->Add(UnchangedMarker);
    }
    changed->Add(item);
  }
}

// "key=", which every text of the key begins with; valid until the next call.
std::string_view KeyProbe(std::string_view key) {
  thread_local std::string probe;
  probe.assign(key).append("=");
  return probe;
}

// Whether text is a string of key, key=value; keys hold no "=".
bool IsStringOf(std::string_view text, std::string_view key) {
  return text.size() > key.size() && text[key.size()] == '=' && text.starts_with(key);
}

// The strings of a key in a string file's sorted list. Every one begins with the probe, so its
// primary weights begin with those of the probe: the strings are among the entries whose weights
// do, which follow one another, at or after the probe's place.
class tStringsOfKey {
public:
  explicit tStringsOfKey(std::string_view key) : Key(key), Run(KeyProbe(key)) {}

  // Their positions, in entry order; at is a place in the run or next to it.
  void Around(const tStringList& entries, int at, std::vector<int>& strings) const {
    int first = at;
    while (first > 0 && InRun(entries, first - 1)) --first;
    From(entries, first, at, strings);
  }

  // Whether a text sorts in the run; a string of the very key is in it without reading its
  // weights.
  bool InRun(const tStringList::tHeadedText& text) const {
    return IsStringOf(text.Text, Key) || Run.Begins(text.Text, text.Head);
  }

private:
  std::string_view Key;
  tPrimaryPrefix Run;

  bool InRun(const tStringList& entries, int i) const {
    return InRun({entries.Item(i), entries.HeadAt(i)});
  }

  // Those from first on: each before at, from at on while the run goes on.
  void From(const tStringList& entries, int first, int at, std::vector<int>& strings) const {
    strings.clear();
    for (int i = first; i < entries.Count() && (i < at || InRun(entries, i)); ++i)
      if (!entries.ListAt(i) && IsStringOf(entries.Item(i), Key)) strings.push_back(i);
  }
};

// The place in a string file's list of each text of a difference applied to it, asked in the
// difference's order while the list changes. A difference whose texts sort along the list has
// all their places found in one walk beside the list before it changes; what was done for one
// text then moves the place of the next by what it added and removed, all of it before the
// next text, unless it was told to reach further: the next place is then searched for.
class tPlacesInTurn {
public:
  tPlacesInTurn(const tStringList& entries, const tStringList& diff)
      : Entries(entries), Texts(diff.HeadedTexts()) {
    Walked = entries.PlacesAlong(Texts).value_or(std::vector<tStringList::tFound>{});
  }

  const tStringList::tHeadedText& Text(int i) const { return Texts[static_cast<size_t>(i)]; }

  int PlaceOf(int i) {
    const int walked = Walked.empty() ? 0 : Walked[static_cast<size_t>(i)].Position;
    if (Walked.empty() || SearchNext) {
      Shift = Entries.FindSorted(Text(i).Text).Position - walked;
      SearchNext = false;
    }
    return walked + Shift;
  }

  // What was done for a text: entries added less entries removed.
  void Changed(int added, bool reachesNext) {
    Shift += added;
    SearchNext = SearchNext || reachesNext;
  }

private:
  const tStringList& Entries;
  const std::vector<tStringList::tHeadedText> Texts;
  std::vector<tStringList::tFound> Walked; // empty when each place is searched for
  int Shift = 0;
  bool SearchNext = false;
};

// A key whose strings differ, and a place in the run of its strings or next to it.
struct tKeyAt {
  std::string_view Key;
  int At;
};

// The entries of a string file that its difference holds, in the file's order: each sub-list,
// and every string of each changed key at the place of its first.
class tFileChanges {
public:
  explicit tFileChanges(const tStringList& entries)
      : Entries(entries), DealtWith(static_cast<size_t>(entries.Count())) {}

  void AddSubList(int i) { AddGroup(std::span(&i, 1)); }

  // The key's strings, unless they are listed already.
  void AddStringsOfKey(const tKeyAt& key) {
    if (ListedNextTo(key)) return;
    tStringsOfKey(key.Key).Around(Entries, key.At, Strings);
    if (Strings.empty() || DealtWith[static_cast<size_t>(Strings.front())]) return;
    for (int i : Strings) DealtWith[static_cast<size_t>(i)] = true;
    AddGroup(Strings);
  }

  // Calls f with the position of every entry listed, in order.
  template <typename F> void ForEachInOrder(F f) {
    std::sort(Groups.begin(), Groups.end(), [&](const tGroup& a, const tGroup& b) {
      return Positions[a.From] < Positions[b.From];
    });
    for (const tGroup& group : Groups)
      for (size_t k = group.From; k < group.To; ++k) f(Positions[k]);
  }

private:
  struct tGroup {
    size_t From, To; // in Positions; the first is where the group stands
  };
  const tStringList& Entries;
  std::vector<bool> DealtWith; // the strings of keys listed
  std::vector<int> Positions, Strings;
  std::vector<tGroup> Groups;

  void AddGroup(std::span<const int> positions) {
    Groups.push_back({Positions.size(), Positions.size() + positions.size()});
    Positions.insert(Positions.end(), positions.begin(), positions.end());
  }

  // A string of the key at its place or just before it, listed already: the strings that
  // differ on the two sides mostly stand side by side.
  bool ListedNextTo(const tKeyAt& key) const {
    for (int i : {key.At - 1, key.At})
      if (i >= 0 && i < Entries.Count() && DealtWith[static_cast<size_t>(i)] &&
          IsStringOf(Entries.Item(i), key.Key))
        return true;
    return false;
  }
};

// Replaces the strings of a key at those positions, in entry order, by text: all go, and text
// takes the place of the last.
void ReplaceStrings(tStringList& entries, const std::vector<int>& strings,
                    const tStringList::tHeadedText& text) {
  for (size_t k = strings.size() - 1; k-- > 0;) entries.Delete(strings[k]);
  entries.Replace(strings.back() - static_cast<int>(strings.size() - 1), text);
}

// The strings of each key, in entry order; sub-lists are not among them.
std::unordered_map<std::string_view, std::vector<std::string_view>>
StringsByKey(const tStringList& entries) {
  std::unordered_map<std::string_view, std::vector<std::string_view>> strings;
  for (int i = 0; i < entries.Count(); ++i)
    if (!entries.ListAt(i)) strings[entries.NameAt(i)].push_back(entries.Item(i));
  return strings;
}

// The strings of each key that the other entries do not hold, added or gone; a changed one is
// counted once.
int ChangedStrings(const tStringList& entries, const tStringList& other) {
  int changed = 0;
  auto others = StringsByKey(other);
  for (const auto& [key, texts] : StringsByKey(entries)) {
    auto found = others.find(key);
    if (found == others.end()) {
      changed += static_cast<int>(texts.size());
      continue;
    }
    changed += DifferingTexts(texts, std::move(found->second));
    others.erase(found);
  }
  for (const auto& [key, texts] : others) changed += static_cast<int>(texts.size());
  return changed;
}

// The items that differ from the other list's at their positions, added or gone; a missing list
// has none.
int ChangedItems(const tStringList* list, const tStringList* other) {
  const int count = list ? list->Count() : 0, otherCount = other ? other->Count() : 0;
  int changed = std::abs(count - otherCount);
  for (int j = 0; j < std::min(count, otherCount); ++j) changed += list->Item(j) != other->Item(j);
  return changed;
}

// The items of the sub-lists of a file that differ from those of the other's sub-lists of the
// same names.
int ChangedSubListItems(const tKVDLocalisation& file, const tKVDLocalisation& other) {
  int changed = 0;
  for (int i = 0; i < file.Count(); ++i)
    if (const tStringList* items = file.SubListAt(i))
      changed += ChangedItems(items, other.SubListNamed(file.NameAt(i)));
  for (int i = 0; i < other.Count(); ++i)
    if (const tStringList* items = other.SubListAt(i); items && !file.SubListNamed(other.NameAt(i)))
      changed += items->Count();
  return changed;
}

// A set of names kept as hashes: a name it does not hold was never added, one it holds may
// only share the hash of one added.
class tNameHashes {
public:
  void Add(std::string_view name) {
    if (2 * Filled >= Slots.size()) Grow();
    Filled += Place(HashOf(name));
  }

  bool MayHold(std::string_view name) const {
    if (Slots.empty()) return false;
    const std::uint64_t hash = HashOf(name);
    for (size_t k = hash;; ++k) {
      const std::uint64_t slot = Slots[k & (Slots.size() - 1)];
      if (slot == hash) return true;
      if (slot == Free) return false;
    }
  }

private:
  static constexpr std::uint64_t Free = 0;
  std::vector<std::uint64_t> Slots; // open addressing; the size is a power of two
  size_t Filled = 0;

  static std::uint64_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name) | 1; // never Free
  }

  // Whether the hash took a free slot.
  bool Place(std::uint64_t hash) {
    for (size_t k = hash;; ++k) {
      std::uint64_t& slot = Slots[k & (Slots.size() - 1)];
      if (slot == hash) return false;
      if (slot == Free) {
        slot = hash;
        return true;
      }
    }
  }

  void Grow() {
    std::vector<std::uint64_t> old(std::max<size_t>(64, 2 * Slots.size()), Free);
    old.swap(Slots);
    for (std::uint64_t hash : old)
      if (hash != Free) Place(hash);
  }
};

} // namespace

// Reads the lines of one file into a string file, following the game's grammar. The entries
// read wait aside and join the file's sorted list at once, sorted once; a lookup that could
// find one of them lets them join first, so that every lookup answers as if each entry had been
// added where it was read.
class tStringFileReader {
public:
  // With report, a malformed line is reported and the reading goes on.
  tStringFileReader(tKVDLocalisation& file, const std::filesystem::path& path,
                    const tProblemReport* report = nullptr)
      : tStringFileReader(file, PathText(path), tTextReader(path, tLoneCr::Join)) {
    Report = report;
    FilePath = path;
  }
  tStringFileReader(tKVDLocalisation& file, std::string path, tTextReader reader)
      : File(file), Path(std::move(path)), Reader(std::move(reader)) {
    for (int i = 0; i < File.Count(); ++i) ListedNames.Add(File.NameAt(i));
  }

  std::string TakeBytes() { return Reader.TakeBytes(); }

  // The entries read before a failure stay.
  void ReadAll() {
    try {
      ReadLines();
    } catch (...) {
      ListAllRead();
      throw;
    }
    ListAllRead();
  }

private:
  tKVDLocalisation& File;
  std::string Path;
  tTextReader Reader;
  const tProblemReport* Report = nullptr;
  std::filesystem::path FilePath;
  int LineNumber = 0;
  std::string CurrentKey;
  int CurrentKeyLine = 0;
  std::string JoinedValue;
  tStringList* OpenList = nullptr;
  tPendingEntries OpenListItems; // items read, not yet in the open sub-list
  static constexpr size_t ItemsPerBatch = 256;
  tPendingEntries Waiting; // entries read, not yet in the file's list
  tNameHashes ListedNames; // the names of the entries in both

  void ReadLines() {
    while (!Reader.AtEnd()) {
      try {
        std::string_view line = WithoutComment(NextLine());
        if (!line.empty()) ReadLine(line);
      } catch (const EConvertError& e) {
        Fail(ELineError(Path, LineNumber, e.what()));
      } catch (const EListError& e) {
        if (!Report) throw;
        (*Report)(ELineError(Path, LineNumber, std::string(ItemOutsideSubList)), tSeverity::Error,
                  FilePath);
      }
    }
  }

  void ListAllRead() {
    OpenSubList(nullptr);
    ListWaiting();
  }

  // A sub-list's items join it at once, once the next line that is none of them comes.
  void OpenSubList(tStringList* list) {
    if (OpenList) OpenListItems.AddTo(*OpenList);
    OpenList = list;
  }

  void ListWaiting() { Waiting.AddTo(File.EntryList); }

  // The entry name=value.
  void Add(std::string_view name, std::string_view value, tAttached object = {}) {
    ListedNames.Add(name);
    Waiting.Add({name, "=", value}, object);
  }

  // The file's FindName. The file's list is case-sensitive: only an entry of the very name can
  // be found, so a name never read is not looked for.
  int FindName(std::string_view name, bool subList) {
    if (!ListedNames.MayHold(name)) return -1;
    ListWaiting();
    return File.FindName(name, subList);
  }

  // The file's ProvideSubList.
  tStringList& ProvideSubList(std::string_view name) {
    if (FindName(name, true) >= 0) return File.ProvideSubList(name);
    tStringList& list = File.SubLists.emplace_back();
    Add(name, "_", &list);
    return list;
  }

  static constexpr std::string_view ItemOutsideSubList = "sub-list item outside a sub-list";

  std::string Where() const { return fmt::format("{}: line {}", Path, LineNumber); }

  void Fail(const ELineError& failure) {
    if (!Report) throw failure;
    (*Report)(failure, tSeverity::Error, FilePath);
  }

  // A key read again adds a second string, or in the one-line form is dropped: the game reads
  // one of them.
  void WarnOfRepeatedKey() {
    if (!Report || !ListedNames.MayHold(CurrentKey)) return;
    ListWaiting();
    const int i = File.EntryList.IndexOfName(CurrentKey);
    if (i >= 0 && !File.SubListAt(i))
      (*Report)(ELineError(Path, CurrentKeyLine,
                           fmt::format("string key \"{}\" is defined more than once in the file",
                                       CurrentKey)),
                tSeverity::Warning, FilePath);
  }

  // The line named in messages is the one that holds the carriage return.
  std::string_view NextLine() {
    ++LineNumber;
    std::string_view line = Reader.ReadLine();
    if (!Reader.JoinedAt().empty()) throw EConvertError(std::string(LoneCrProblem));
    return line;
  }

  void ReadLine(std::string_view line) {
    switch (line.front()) {
    case '@':
      return ReadAtLine(line);
    case 'S':
      if (line == "SetShowTransOn" || line == "SetShowTransOff") return;
      throw EConvertError(fmt::format("unknown directive \"{}\"", EchoedValue(line)));
    case '[':
      return ReadKeyLine(line);
    case '{':
      OpenSubList(nullptr);
      return AddString(line);
    default:
      throw EConvertError("unknown line start");
    }
  }

  void ReadAtLine(std::string_view line) {
    if (line.starts_with("@[")) {
      std::string_view name = QuotedPart(line);
      // Saved again, such a name would come back cut at its "=".
      if (Holds(name, "=")) throw EConvertError(fmt::format("sub-list \"{}\" holds \"=\"", name));
      OpenSubList(&ProvideSubList(Concat({"_", name})));
    } else if (line.starts_with("@{")) {
      if (!OpenList) throw EListError(fmt::format("{}: {}", Where(), ItemOutsideSubList));
      OpenListItems.Add({QuotedPart(line)});
      // A long sub-list joins in batches: its items are not held twice.
      if (OpenListItems.Count() == ItemsPerBatch) OpenListItems.AddTo(*OpenList);
    }
    // Any other "@" line means nothing to the editor.
  }

  void ReadKeyLine(std::string_view line) {
    OpenSubList(nullptr);
    CurrentKey = QuotedPart(line);
    CurrentKeyLine = LineNumber;
    if (Holds(CurrentKey, "="))
      throw EConvertError(fmt::format("key \"{}\" holds \"=\"", CurrentKey));
    std::string_view rest = line.substr(std::min(line.size(), CurrentKey.size() + 4));
    // In the one-line form the first value of a key wins.
    if (!Holds(rest, "{\"")) return;
    if (FindName(CurrentKey, false) < 0)
      AddString(rest);
    else
      WarnOfRepeatedKey();
  }

  void AddString(std::string_view from) {
    // Only names beginning with "_" can be a sub-list's.
    if (CurrentKey.starts_with('_')) FindName(CurrentKey, false);
    WarnOfRepeatedKey();
    Add(CurrentKey, CollectValue(from));
  }

  // The text between the first two double quotes, reading on, unchanged and joined by one blank
  // each, the lines that follow until a double quote and a closing brace have come. Valid until
  // the next value is collected.
  std::string_view CollectValue(std::string_view from) {
    // Most values end on their first line, which is read as it stands.
    if (from.find("\"}") != NotFound) return QuotedPart(from);
    std::string& joined = JoinedValue;
    joined.assign(from);
    const int start = LineNumber;
    size_t unread = 0; // a closing pair cannot straddle the blank that joins two lines
    while (joined.find("\"}", unread) == NotFound) {
      if (Reader.AtEnd())
        throw EConvertError(fmt::format("the file ends inside the value of \"{}\" begun on line {}",
                                        CurrentKey, start));
      unread = joined.size();
      joined += ' ';
      joined += NextLine();
    }
    return QuotedPart(joined);
  }
};

void tKVDDifference::Clear() {
  EntryList.Clear();
  SubLists.clear();
}

tStringList& tKVDDifference::AddSubList(std::string_view text) {
  tStringList& list = SubLists.emplace_back();
  EntryList.AddWithObject(text, &list);
  return list;
}

tKVDLocalisation::tKVDLocalisation() {
  EntryList.SetCaseSensitive(true);
  EntryList.SetSorted(true);
}

void tKVDLocalisation::Clear() {
  SubLists.clear();
  EntryList.Clear();
  ReadBytes.reset();
}

void tKVDLocalisation::LoadFromFile(const std::filesystem::path& path) {
  ReadFile(path, nullptr);
}

void tKVDLocalisation::LoadReporting(const std::filesystem::path& path,
                                     const tProblemReport& report) {
  ReadFile(path, &report);
}

void tKVDLocalisation::ReadFile(const std::filesystem::path& path, const tProblemReport* report) {
  Clear();
  tStringFileReader reader(*this, path, report);
  reader.ReadAll();
  ReadBytes = std::make_shared<const std::string>(reader.TakeBytes());
  ReadStamp = ChangeStamp();
  ReadShape = Shape();
}

void tKVDLocalisation::SwapContents(tKVDLocalisation& other) noexcept {
  std::swap(EntryList, other.EntryList);
  SubLists.swap(other.SubLists); // a deque swap keeps the lists where EntryList points
  ReadBytes.swap(other.ReadBytes);
  std::swap(ReadStamp, other.ReadStamp);
  std::swap(ReadShape, other.ReadShape);
}

std::uint64_t tKVDLocalisation::ChangeStamp() const {
  std::uint64_t stamp = EntryList.ChangeCount();
  for (const tStringList& list : SubLists) stamp += list.ChangeCount();
  return stamp;
}

// Lists made for sub-lists that turned out to be taken stay empty, and add nothing.
tKVDLocalisation::tShape tKVDLocalisation::Shape() const {
  tShape shape{static_cast<std::uint64_t>(Count()), EntryList.TextBytes()};
  for (const tStringList& list : SubLists) {
    shape.Texts += static_cast<std::uint64_t>(list.Count());
    shape.Bytes += list.TextBytes();
  }
  return shape;
}

// Every change counts, so a file changed and changed back is compared with what was read.
bool tKVDLocalisation::HoldsWhatWasRead() const {
  if (!ReadBytes) return false;
  if (ReadStamp == ChangeStamp()) return true;
  if (Shape() != ReadShape) return false;
  tKVDLocalisation read;
  tStringFileReader(read, "", tTextReader::FromContent(*ReadBytes)).ReadAll();
  if (!SameContents(read)) return false;
  ReadStamp = ChangeStamp();
  return true;
}

void tKVDLocalisation::CopyFrom(const tKVDLocalisation& other) {
  if (&other == this) return;
  Clear();
  for (int i = 0; i < other.Count(); ++i) {
    if (const tStringList* items = other.SubListAt(i))
      ProvideSubList(other.NameAt(i)).CopyFrom(*items);
    else
      EntryList.Add(other.EntryList.Item(i));
  }
  // The copy is written as the file it came from was read, while it holds the same.
  ReadBytes = other.ReadBytes;
  ReadShape = other.ReadShape;
  ReadStamp = other.HoldsWhatWasRead() ? std::optional(ChangeStamp()) : std::nullopt;
}

bool tKVDLocalisation::SameContents(const tKVDLocalisation& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (EntryList.Item(i) != other.EntryList.Item(i)) return false;
    const tStringList* items = SubListAt(i);
    const tStringList* others = other.SubListAt(i);
    if ((items == nullptr) != (others == nullptr)) return false;
    if (!items) continue;
    if (items->Count() != others->Count()) return false;
    for (int k = 0; k < items->Count(); ++k)
      if (items->Item(k) != others->Item(k)) return false;
  }
  return true;
}

int tKVDLocalisation::ChangedEntries(std::string_view fileBytes) const {
  tKVDLocalisation before;
  try {
    tStringFileReader(before, "", tTextReader::FromContent(std::string(fileBytes))).ReadAll();
  } catch (const EConvertError&) {
    before.Clear();
  } catch (const EListError&) {
    before.Clear();
  }
  return ChangedStrings(EntryList, before.EntryList) + ChangedSubListItems(*this, before);
}

void tKVDLocalisation::SaveToFile(const std::filesystem::path& path) const {
  SaveFileAtomically(path, FileContent(path, [this] { return FormatFile(); }));
}

std::string tKVDLocalisation::FormatFile() const {
  if (HoldsWhatWasRead()) return *ReadBytes;
  tTextWriter out;
  out.WriteLine(Concat({"// ", GeneratorNotice}));
  out.WriteLine("SetShowTransOn");
  out.WriteLine("");
  for (int i = 0; i < Count(); ++i) {
    if (const tStringList* items = SubListAt(i))
      WriteSubList(out, NameAt(i), *items);
    else
      WriteString(out, NameAt(i), EntryList.ValueAt(i));
  }
  out.WriteLine("");
  out.WriteLine("SetShowTransOff");
  out.WriteLine("");
  return out.Content();
}

void tKVDLocalisation::Filter(tStringList& out, std::string_view keyPattern,
                              std::string_view valuePattern) const {
  for (int i = 0; i < Count(); ++i) {
    if (SubListAt(i)) continue;
    if (!keyPattern.empty() && !ContainsTextIgnoreCase(NameAt(i), keyPattern)) continue;
    const std::string_view text = EntryList.Item(i);
    if (!valuePattern.empty() && !ContainsTextIgnoreCase(text, valuePattern)) continue;
    out.Add(text);
  }
}

void tKVDLocalisation::Difference(const tKVDLocalisation& base, tKVDDifference& out) const {
  out.Clear();
  // A key's strings travel together, all of them when any differs: Apply replaces every string
  // of a key by the difference's, so a repeated key keeps each of its strings. Both lists are
  // sorted, so a key's strings differ exactly where a string on one side lacks its very text
  // as a string on the other.
  const std::vector<tStringList::tFound> places = EntryList.PlacesOf(base.EntryList);
  std::vector<int> inBase(static_cast<size_t>(Count()), -1);
  std::vector<tKeyAt> changedKeys;
  for (int j = 0; j < base.Count(); ++j) {
    const auto [found, at] = places[static_cast<size_t>(j)];
    if (found)
      inBase[static_cast<size_t>(at)] = j;
    else if (!base.SubListAt(j))
      changedKeys.push_back({base.NameAt(j), at});
  }
  tFileChanges changes(EntryList);
  for (int i = 0; i < Count(); ++i) {
    const int j = inBase[static_cast<size_t>(i)];
    if (SubListAt(i))
      changes.AddSubList(i);
    else if (j < 0 || base.SubListAt(j))
      changedKeys.push_back({NameAt(i), i});
  }
  for (const tKeyAt& key : changedKeys) changes.AddStringsOfKey(key);
  changes.ForEachInOrder([&](int i) {
    if (const tStringList* items = SubListAt(i)) {
      // A base that holds strings under the name has no such sub-list.
      const int j = inBase[static_cast<size_t>(i)];
      AddSubListDifference(out, NameAt(i), EntryList.Item(i), *items,
                           j < 0 ? nullptr : base.SubListAt(j));
    } else {
      out.Add(EntryList.Item(i));
    }
  });
}

void tKVDLocalisation::Apply(const tStringList& diff) {
  // The difference's strings of a key replace all the key's strings here, found by their run
  // when its first string comes; the key's further strings join it. Changing the strings of a
  // key reaches no text after the run of its strings.
  tPlacesInTurn places(EntryList, diff);
  tSpelledNames seenKeys;
  seenKeys.Reserve(static_cast<size_t>(diff.Count()));
  std::vector<int> strings;
  for (int i = 0; i < diff.Count(); ++i) {
    const int countBefore = Count();
    // A sub-list is known by its name; its entry's text is always NAME=_.
    if (const tStringList* items = diff.ListAt(i)) {
      ApplySubList(diff.NameAt(i), *items);
      places.Changed(Count() - countBefore, Count() != countBefore);
      continue;
    }
    const std::string_view text = diff.Item(i);
    const std::string_view key = text.substr(0, NameEnd(text));
    CheckStorableValue(key, text.substr(key.size() + 1));
    if (SubListNamed(key)) RefuseClash(key, false);
    bool reachesNext = false;
    strings.clear();
    if (seenKeys.Add(key, i)) {
      const tStringsOfKey ofKey(key);
      ofKey.Around(EntryList, places.PlaceOf(i), strings);
      if (!strings.empty()) {
        ReplaceStrings(EntryList, strings, places.Text(i));
        reachesNext = i + 1 < diff.Count() && ofKey.InRun(places.Text(i + 1));
      }
    }
    if (strings.empty()) EntryList.Add(text);
    places.Changed(Count() - countBefore, reachesNext);
  }
}

void tKVDLocalisation::SetValue(std::string_view key, std::string_view value) {
  CheckStorableValue(key, value);
  std::string text = Concat({key, "=", value});
  // The very text is there: deleting another string of a repeated key would lose it.
  if (int same = EntryList.IndexOfText(text); same >= 0 && !SubListAt(same)) return;
  if (int old = FindName(key, false); old >= 0)
    EntryList.Replace(old, std::move(text));
  else
    EntryList.Add(std::move(text));
}

void tKVDLocalisation::ReplaceString(std::string_view oldText, std::string_view newValue) {
  // A copy: oldText may be the very entry this replaces.
  const std::string key(oldText.substr(0, NameEnd(oldText)));
  CheckStorableValue(key, newValue);
  int old = EntryList.IndexOfText(oldText);
  if (old < 0 || SubListAt(old)) return SetValue(key, newValue);
  EntryList.Replace(old, Concat({key, "=", newValue}));
}

void tKVDLocalisation::RemoveString(std::string_view text) {
  if (int i = EntryList.IndexOfText(text); i >= 0 && !SubListAt(i)) EntryList.Delete(i);
}

tStringList* tKVDLocalisation::SubListNamed(std::string_view name) const {
  // Only names beginning with "_" are a sub-list's, and the list tells names apart byte for byte.
  if (!name.starts_with('_')) return nullptr;
  int i = EntryList.IndexOfName(name);
  if (i < 0) i = EntryList.IndexOfText(Concat({name, "=_"}));
  return i < 0 ? nullptr : SubListAt(i);
}

void tKVDLocalisation::CheckStorableValue(std::string_view key, std::string_view value) {
  if (!MayHoldProblem(key) && !MayHoldProblem(value)) return;
  if (std::string_view problem = NameProblem(key); !problem.empty())
    Refuse("string", key, "the key", problem);
  if (std::string_view problem = ValueProblem(value); !problem.empty())
    Refuse("string", key, "the value", problem);
}

void tKVDLocalisation::CheckStorableItem(std::string_view listName, int index,
                                         std::string_view item) {
  std::string_view problem = QuotingProblem(item);
  if (problem.empty() && Holds(item, Comment)) problem = "\"//\"";
  if (!problem.empty()) Refuse("sub-list", listName, fmt::format("item {}", index + 1), problem);
}

// The index of an entry of that name, -1 when there is none; a name held by the other kind of
// entry is refused. The lookup by name looks at two places of the sorted list only, and misses
// an entry among names that differ in characters the collation ignores; a sub-list's entry is
// always NAME=_, and that very text is found wherever it is.
int tKVDLocalisation::FindName(std::string_view name, bool subList) const {
  int i = EntryList.IndexOfName(name);
  if (i < 0 && subList) i = EntryList.IndexOfText(Concat({name, "=_"}));
  if (i >= 0 && (SubListAt(i) != nullptr) != subList) RefuseClash(name, subList);
  return i;
}

// The sub-list of that name, created empty when the name is free.
tStringList& tKVDLocalisation::ProvideSubList(std::string_view name) {
  int i = FindName(name, true);
  // The list adds nothing when the very text is there already; the entry found then decides.
  if (i < 0) i = EntryList.AddWithObject(Concat({name, "=_"}), &SubLists.emplace_back());
  if (tStringList* list = SubListAt(i)) return *list;
  RefuseClash(name, true);
}

void tKVDLocalisation::ApplySubList(std::string_view name, const tStringList& items) {
  CheckStorableSubList(name, items);
  if (int i = FindName(name, true); i >= 0) {
    tStringList& target = *SubListAt(i);
    for (int j = 0; j < items.Count(); ++j) {
      const std::string_view item = items.Item(j);
      if (item == UnchangedMarker) continue;
      if (j < target.Count())
        target.SetItem(j, item);
      else
        target.Add(item);
    }
    return;
  }
  // A new sub-list takes the items as they are, "№" included.
  tStringList& list = ProvideSubList(name);
  for (int j = 0; j < items.Count(); ++j) list.Add(items.Item(j));
}

} // namespace vorkant
