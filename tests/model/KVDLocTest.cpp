/*
 * Exercises the string files: reading the loose style of the game, writing, and the differences
 * and patches made from them. A file is a sorted list of entries "key=value"; a sub-list is an
 * entry whose name begins with "_" and whose text is "_name=_", with its items attached as a list.
 * Most tests write a small file, load it, act on it and compare a dump of the entries, so sorting
 * and sub-lists are checked together. A difference collected from one file is applied to another,
 * which has to end up like the edited one. The last tests compare the reader and the difference
 * with plain, slow models on thousands of random entries.
 */
#include "KVDLoc.h"

#include "Codec.h"
#include "Errors.h"
#include "TestFiles.h"
#include "TextHelpers.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <tuple>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "loc";

// The sources are UTF-8 while entries are held in Windows-1251, so an expected text with Cyrillic
// letters has to pass through here before it is compared.
std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

// Held as a string so that the texts below can be put together with +.
const std::string N(UnchangedMarker);

// Every entry's text, a sub-list's followed by its items in comma text.
std::vector<std::string> Dump(const tStringList& entries) {
  std::vector<std::string> out;
  for (int i = 0; i < entries.Count(); ++i) {
    // Null for a string. A sub-list without items still has a list and is dumped with " []", which
    // tells it from a string of the same text "_x=_".
    const tStringList* items = entries.ListAt(i);
    out.push_back(std::string(entries.Item(i)) +
                  (items ? " [" + items->JoinCommaText() + "]" : ""));
  }
  return out;
}

std::vector<std::string> Dump(const tKVDLocalisation& file) {
  return Dump(file.Entries());
}

std::vector<std::string> W(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* text : utf8) out.push_back(W(text));
  return out;
}

// The error a load raises, as its type and message; "" when it succeeds.
std::string LoadError(tKVDLocalisation& file, const std::filesystem::path& path) {
  // The type goes in front because the same load can fail with either class, and the cases tell
  // them apart. An exception of another class escapes and fails the test.
  try {
    file.LoadFromFile(path);
    return "";
  } catch (const EConvertError& e) {
    return std::string("EConvertError ") + e.what();
  } catch (const EListError& e) {
    return std::string("EListError ") + e.what();
  }
}

// The message of the EConvertError the action raises, or "" when it raises none; a test that
// expects a refusal therefore fails when nothing is refused.
std::string ConvertError(const std::function<void()>& action) {
  try {
    action();
    return "";
  } catch (const EConvertError& e) {
    return e.what();
  }
}

// A string file read from the given text.
struct tFileFrom {
  // The folder stays as long as the struct does, so a test can save over s.txt or read it again.
  TempDir Dir;
  tKVDLocalisation File;
  explicit tFileFrom(const std::string& content) {
    WriteFile(Dir.Path() / "s.txt", content);
    File.LoadFromFile(Dir.Path() / "s.txt");
  }
};

// A file with one string, "plain", and one sub-list made of the comma text: "a,b" gives @["lst"]
// followed by @{"a"} and @{"b"}. Once loaded the sub-list is named "_lst" and sorts before
// "plain", so it is entry 0.
std::string SubListFile(const std::string& items) {
  tStringList list;
  list.SplitCommaText(items);
  std::string content = "[\"plain\"]\r\n{\"p\"}\r\n@[\"lst\"]\r\n";
  for (int j = 0; j < list.Count(); ++j) content += "@{\"" + std::string(list.Item(j)) + "\"}\r\n";
  return content;
}

// In the order of the sorted list, not of the file. Repeated keys stay as entries of their own
// ("desc" twice), an empty key is allowed, and "tabbed=k=v" shows that the first "=" alone parts
// key from value.
const std::vector<std::string> LooseEntries = W({
    "_empty=_ []",
    "_factions=_ [Север,,Юг]",
    "=без ключа",
    "after=a",
    "desc=Another",
    "desc=Первая строка    вторая // не комментарий третья",
    "empty_value=",
    "tabbed=k=v",
    "title=Альтгард",
    "Юнит_Singular=Копейщик",
});

} // namespace

TEST(KVDLoc, ReadsTheGameLooserStyle) {
  tKVDLocalisation file;
  file.LoadFromFile(Fixtures / "loose.txt");
  EXPECT_EQ(Dump(file), LooseEntries);
  EXPECT_EQ(file.ValueOf("title"), W("Альтгард"));
  // NameAt counts entries of both kinds, and SubListAt takes the same index: entry 2 is a string
  // and so has no list.
  EXPECT_EQ(file.NameAt(1), "_factions");
  EXPECT_EQ(file.SubListAt(2), nullptr);
}

TEST(KVDLoc, WritesTheExactLayoutAndReadsItBack) {
  TempDir dir;
  tKVDLocalisation file;
  file.LoadFromFile(Fixtures / "loose.txt");
  // Unchanged, or changed back: the very bytes read, comments and order included.
  file.SaveToFile(dir.Path() / "same.txt");
  EXPECT_EQ(ReadFile(dir.Path() / "same.txt"), ReadFile(Fixtures / "loose.txt"));
  // A change taken back must leave no trace: what counts is whether the entries equal those read,
  // not whether SetValue was called.
  file.SetValue("after", "b");
  file.SetValue("after", "a");
  file.SaveToFile(dir.Path() / "back.txt");
  EXPECT_EQ(ReadFile(dir.Path() / "back.txt"), ReadFile(Fixtures / "loose.txt"));

  // Changed: the whole file in the written layout, whether the change keeps the size of the
  // texts or not.
  const std::string written = ReadFile(Fixtures / "written.txt");
  for (std::string value : {"b", "longer"}) {
    file.SetValue("after", value);
    file.SaveToFile(dir.Path() / "out.txt");
    std::string expected = written;
    // The 5 is the length of {"a"}, the old value with its quotes and braces. "b" keeps the size
    // of the text and "longer" does not, so a check for changes by size alone would miss the
    // first.
    expected.replace(expected.find("{\"a\"}"), 5, "{\"" + value + "\"}");
    EXPECT_EQ(ReadFile(dir.Path() / "out.txt"), expected) << value;
  }
  // Two saves in the other layout lie between, so saving must not make the file forget the bytes
  // it was loaded from.
  file.SetValue("after", "a");
  file.SaveToFile(dir.Path() / "back.txt");
  EXPECT_EQ(ReadFile(dir.Path() / "back.txt"), ReadFile(Fixtures / "loose.txt"));

  tKVDLocalisation again;
  again.LoadFromFile(Fixtures / "written.txt");
  EXPECT_EQ(Dump(again), LooseEntries);
}

TEST(KVDLoc, EveryStorableTextComesBackAfterSaving) {
  TempDir dir;
  // The items cover a blank inside, an empty item, the unchanged marker as plain text, and blanks
  // and a tab at the ends.
  tFileFrom source(SubListFile(W("\"a b\",,Юг,№,\" \tx \"")));
  tKVDLocalisation& file = source.File;
  // Values close to the format's limits: "=" is allowed in a value though not in a key, and "//"
  // is allowed when a blank stands somewhere before it, where the line can be broken. " //at the
  // start" has its one blank as the very first character.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"k", "a=b"},
      {"", "empty key"},
      {"_x", "_"},
      {W("ключ с пробелами "), W(" \tзначение\t ")},
      {"url", "see http://example.org // twice"},
      {"late", "ab  // two blanks before"},
      {"early", " //at the start"},
      {"brace", "{x} }"},
  };
  for (const auto& [key, value] : strings) file.SetValue(key, value);
  file.SaveToFile(dir.Path() / "s.txt");
  tKVDLocalisation again;
  again.LoadFromFile(dir.Path() / "s.txt");
  // The dump compares the entries as a whole, sub-list included; the loop then makes sure that
  // each key is also found by name.
  EXPECT_EQ(Dump(again), Dump(file));
  for (const auto& [key, value] : strings) EXPECT_EQ(again.ValueOf(key), value) << key;
}

TEST(KVDLoc, TextsTheFormatCannotCarryAreRefused) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"k", "say \"hi\"", "string \"k\": the value holds a double quote"},
      {"k", "two\r\nlines", "string \"k\": the value holds a line end"},
      {"k", "a\nb", "string \"k\": the value holds a line end"},
      {"k", "a\x1A", "string \"k\": the value holds the end-of-file byte 0x1A"},
      {"k", "a\t//b",
       "string \"k\": the value holds \"//\" with no blank before it to break the "
       "line at"},
      {"k\"", "v", "string \"k\"\": the key holds a double quote"},
      {"a=b", "v", "string \"a=b\": the key holds \"=\""},
      {"a//b", "v", "string \"a//b\": the key holds \"//\""},
  };
  tKVDLocalisation file;
  // An old value under the key most cases use, so that a refused change which still got through
  // would show in the dump at the end.
  file.SetValue("k", "old");
  for (const auto& [key, value, message] : cases) {
    // The check by itself, SetValue and Apply must refuse with the same words, so each way into
    // the file is tried with each case.
    EXPECT_EQ(ConvertError([&] { tKVDLocalisation::CheckStorableValue(key, value); }), message);
    EXPECT_EQ(ConvertError([&] { file.SetValue(key, value); }), message);
    tStringList diff;
    diff.Add(key + "=" + value);
    if (key != "a=b") { // as an entry text it splits into the storable key "a"
      EXPECT_EQ(ConvertError([&] { file.Apply(diff); }), message);
    }
  }
  EXPECT_EQ(Dump(file), (std::vector<std::string>{"k=old"}));

  // Items are counted from 0 in the call and from 1 in the message. Unlike in a string value, "//"
  // is refused in an item even with a blank before it.
  EXPECT_EQ(ConvertError([] { tKVDLocalisation::CheckStorableItem("_l", 2, "a // b"); }),
            "sub-list \"_l\": item 3 holds \"//\"");
  EXPECT_EQ(ConvertError([] { tKVDLocalisation::CheckStorableItem("_l", 0, "\""); }),
            "sub-list \"_l\": item 1 holds a double quote");
}

TEST(KVDLoc, ASaveThatWouldChangeTheTextLeavesTheOldFileWhole) {
  tFileFrom source(SubListFile("a,b"));
  std::filesystem::path path = source.Dir.Path() / "s.txt";
  const std::string before = ReadFile(path);
  // The list handed out is the live one, so SetItem on it passes by the checks of SetValue. Saving
  // is therefore the last place where a text that cannot be stored is caught.
  tStringList* items = source.File.SubListAt(0);
  ASSERT_NE(items, nullptr);
  items->SetItem(1, "b \"quoted\"");
  // A save puts the path in front of the message, which the bare check cannot know.
  EXPECT_EQ(ConvertError([&] { source.File.SaveToFile(path); }),
            path.string() + ": sub-list \"_lst\": item 2 holds a double quote");
  // The check has to come before the old file is touched; otherwise a refused save would cost the
  // user the file.
  EXPECT_EQ(ReadFile(path), before);
}

TEST(KVDLoc, BadInputStopsTheLoadAndKeepsWhatWasRead) {
  struct tCase {
    std::string Content;
    std::string Error; // after the file's path
    std::vector<std::string> Kept;
  };
  // Kept lists what was complete before the bad line: in the third case "b" is missing because its
  // value never ended, while "a" stays. The last four put a string and a sub-list under one name
  // in either order, with the value on the same line and on the next.
  const std::vector<tCase> cases = {
      {"[\"a\"]\r\n{\"x\"}\r\nbad\r\n", "EConvertError :3: unknown line start", {"a=x"}},
      {"[\"a\"] {\"x\"}\r\nSetShowTransON\r\n",
       "EConvertError :2: unknown directive \"SetShowTransON\"",
       {"a=x"}},
      {"[\"a\"] {\"x\"}\r\n[\"b\"]\r\n{\"never\r\nends\r\n",
       "EConvertError :4: the file ends inside the value of \"b\" begun on line 3",
       {"a=x"}},
      {"@{\"p\"}\r\n", "EListError :1: sub-list item outside a sub-list", {}},
      {"@[\"l\"]\r\n@{\"p\"}\r\n[\"a\"]\r\n@{\"q\"}\r\n",
       "EListError :4: sub-list item outside a sub-list",
       {"_l=_ [p]"}},
      {"[\"a\"] {\"x\"}\r\n[\"a=b\"]\r\n{\"y\"}\r\n",
       "EConvertError :2: key \"a=b\" holds \"=\"",
       {"a=x"}},
      {"@[\"a=b\"]\r\n@{\"p\"}\r\n", "EConvertError :1: sub-list \"a=b\" holds \"=\"", {}},
      // A name belongs to strings or to one sub-list.
      {"[\"_l\"]\r\n{\"_\"}\r\n@[\"l\"]\r\n",
       "EConvertError :3: sub-list \"_l\" has the name of a string",
       {"_l=_"}},
      {"[\"_l\"] {\"x\"}\r\n@[\"l\"]\r\n",
       "EConvertError :2: sub-list \"_l\" has the name of a string",
       {"_l=x"}},
      {"@[\"l\"]\r\n[\"_l\"]\r\n{\"x\"}\r\n",
       "EConvertError :3: string \"_l\" has the name of a sub-list",
       {"_l=_ []"}},
      {"@[\"l\"]\r\n[\"_l\"] {\"x\"}\r\n",
       "EConvertError :2: string \"_l\" has the name of a sub-list",
       {"_l=_ []"}},
  };
  TempDir dir;
  std::filesystem::path path = dir.Path() / "s.txt";
  for (const tCase& c : cases) {
    WriteFile(path, c.Content);
    // A new object for each case, so that entries kept from one failed load cannot pass for those
    // of the next.
    tKVDLocalisation file;
    std::string error = LoadError(file, path);
    size_t at = error.find(path.string() + ": line ");
    if (at != std::string::npos) error.replace(at, path.string().size() + 7, ":");
    EXPECT_EQ(error, c.Error) << c.Content;
    EXPECT_EQ(Dump(file), c.Kept) << c.Content;
  }
}

TEST(KVDLoc, AFileThatCannotBeReadLeavesItEmpty) {
  tKVDLocalisation file;
  // Filled first, so that a count of 0 after the failure proves that the old entries were dropped
  // and not that there were none.
  file.LoadFromFile(Fixtures / "loose.txt");
  EXPECT_THROW(file.LoadFromFile(Fixtures / "missing.txt"), EInOutError);
  EXPECT_EQ(file.Count(), 0);
}

TEST(KVDLoc, SubListDifferenceMarksEqualItems) {
  const std::string base = "a,b,c,d,e";
  // Current items and the expected sub-list, against the base a,b,c,d,e. Equal items are marked
  // right to the end, unlike in the list cells of a table. Items missing at the end cannot be
  // expressed: a,b,c,d gives no difference at all.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a,b,X,d,e", N + "," + N + ",X," + N + "," + N},
      {"a,b,c,d,e,f", N + "," + N + "," + N + "," + N + "," + N + ",f"},
      {"X,b,c,d,e", "X," + N + "," + N + "," + N + "," + N},
      {"a,b,c,d", ""},
      {"a,b,c,d,e", ""},
  };
  tFileFrom baseFile(SubListFile(base));
  for (const auto& [items, expected] : cases) {
    tFileFrom current(SubListFile(items));
    tKVDDifference diff;
    current.File.Difference(baseFile.File, diff);
    std::vector<std::string> want;
    // Without changed items there must be no entry either, not one with an empty list.
    if (!expected.empty()) want.push_back("_lst=_ [" + expected + "]");
    EXPECT_EQ(Dump(diff.Entries()), want) << items;
  }
}

TEST(KVDLoc, DifferenceHoldsNewAndChangedStringsAndNewSubLists) {
  // "gone" stands in the base alone and does not show up below: a difference holds what is new or
  // changed and says nothing of keys that were removed.
  tFileFrom base("[\"same\"] {\"1\"}\r\n[\"changed\"] {\"old\"}\r\n[\"gone\"] {\"x\"}\r\n"
                 "[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n");
  // "fresh" has an item that is the unchanged marker itself. That is allowed here because the base
  // has no such sub-list, so its items are carried as they are.
  tFileFrom current("[\"same\"] {\"1\"}\r\n[\"changed\"] {\"new\"}\r\n[\"added\"] {\"y\"}\r\n"
                    "[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n"
                    "@[\"fresh\"]\r\n@{\"" +
                    N + "\"}\r\n@{\"q\"}\r\n@[\"none\"]\r\n");
  tKVDDifference diff;
  // Difference has to empty its target first; this entry would otherwise survive.
  diff.Add("stale=1");
  current.File.Difference(base.File, diff);
  EXPECT_EQ(Dump(diff.Entries()), (std::vector<std::string>{"_fresh=_ [" + N + ",q]", "_none=_ []",
                                                            "added=y", "changed=new"}));

  tKVDLocalisation loose, copy;
  loose.LoadFromFile(Fixtures / "loose.txt");
  copy.LoadFromFile(Fixtures / "loose.txt");
  // The target still holds the four entries from above, so the 0 shows the clearing as well as the
  // equality.
  loose.Difference(copy, diff);
  EXPECT_EQ(diff.Entries().Count(), 0);
}

TEST(KVDLoc, ChangedEntriesCountsTheStringsAndItemsWritingOverAFileChanges) {
  const std::string strings = "[\"same\"] {\"1\"}\r\n[\"changed\"] {\"new\"}\r\n";
  const std::string twice = "[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"c\"}\r\n";
  const std::string items = "@[\"lst\"]\r\n@{\"x\"}\r\n@{\"y\"}\r\n@{\"z\"}\r\n";
  // Two strings, two of a repeated key and three items make 7 entries, the count expected when
  // there is nothing readable to compare with.
  tFileFrom current(strings + twice + items);
  // Each case gives the bytes to be written over. A changed string counts once, not as one gone
  // and one added. Where the old file has "twice=a" and "gone" but no "twice=c", the count is 2.
  // Layout, comments and order do not count.
  const std::tuple<const char*, std::string, int> cases[] = {
      {"the same bytes", strings + twice + items, 0},
      {"the same entries in another layout and order",
       items + "[\"twice\"]\r\n{\"c\"}\r\n[\"changed\"]\r\n{\"new\"}\r\n// note\r\n"
               "[\"same\"] {\"1\"}\r\n[\"twice\"]\r\n{\"a\"}\r\n",
       0},
      {"a string changed, and one of a repeated key",
       "[\"same\"] {\"1\"}\r\n[\"changed\"] {\"old\"}\r\n[\"twice\"]\r\n{\"a\"}\r\n"
       "[\"twice\"]\r\n{\"b\"}\r\n" +
           items,
       2},
      {"a string added, one gone",
       strings + "[\"twice\"] {\"a\"}\r\n[\"gone\"] {\"g\"}\r\n" + items, 2},
      {"an item changed, one added at the end",
       strings + twice + "@[\"lst\"]\r\n@{\"x\"}\r\n@{\"Y\"}\r\n", 2},
      {"a sub-list gone", strings + twice + items + "@[\"old\"]\r\n@{\"o\"}\r\n@{\"p\"}\r\n", 2},
      {"no file", "", 7},
      {"bytes that do not read as a string file", "not a string file\r\n", 7},
  };
  for (const auto& [name, before, changed] : cases)
    EXPECT_EQ(current.File.ChangedEntries(before), changed) << name;
}

TEST(KVDLoc, AChangedItemThatIsTheUnchangedMarkerIsRefused) {
  tFileFrom base(SubListFile("a,b"));
  tFileFrom current(SubListFile("a," + N));
  tKVDDifference diff;
  // Carried in the difference, the marker would be read as "item unchanged" and Apply would leave
  // "b" in place, so the difference is refused instead of losing the change.
  EXPECT_EQ(ConvertError([&] { current.File.Difference(base.File, diff); }),
            "sub-list \"_lst\": item 2 is the text \"" + N + "\", which a difference cannot carry");
}

TEST(KVDLoc, ApplyMergesSubListsByPosition) {
  // Items before, items applied, items after. A marker keeps the item at its place, items beyond
  // the end of the applied list stay, and a marker past the target's own end adds nothing: the
  // third "№" on "a,b" is skipped and Y becomes item 3.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"a,b,c", N + ",X", "a,X,c"},
      {"a,b", N + "," + N + "," + N + ",Y", "a,b,Y"},
      {"a,b,c", "X,Y,Z,W", "X,Y,Z,W"},
      {"a,b,c", N + "," + N, "a,b,c"},
  };
  for (const auto& [items, applied, expected] : cases) {
    tFileFrom target(SubListFile(items));
    tKVDDifference diff;
    // AddSubList returns the new entry's list, which is filled here from the comma text.
    diff.AddSubList("_lst=_").SplitCommaText(applied);
    target.File.Apply(diff.Entries());
    EXPECT_EQ(Dump(target.File), (std::vector<std::string>{"_lst=_ [" + expected + "]", "plain=p"}))
        << items << " + " << applied;
  }
}

TEST(KVDLoc, ApplyAddsAndReplacesEntries) {
  tFileFrom target("[\"k\"] {\"old\"}\r\n[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n");
  tKVDDifference diff;
  // Split at the first "=", so the new value is "new=er".
  diff.Add("k=new=er");
  diff.Add("twice=b");
  diff.Add("fresh=1");
  // The target has no "_lst", so there is nothing to merge with and the marker is taken over as
  // plain text.
  diff.AddSubList("_lst=_").SplitCommaText(N + ",x");
  target.File.Apply(diff.Entries());
  // A difference holds every string of a key it names: they replace the key's strings.
  EXPECT_EQ(Dump(target.File),
            (std::vector<std::string>{"_lst=_ [" + N + ",x]", "fresh=1", "k=new=er", "twice=b"}));
}

TEST(KVDLoc, ApplyReplacesTheStringsOfAKeyAmongKeysDifferingInCase) {
  // The lookup by name looks at two places of the sorted list; strings of the same letters in
  // other case may fill both.
  tFileFrom target("[\"DUP\"]\r\n{\"a\"}\r\n[\"DUP\"]\r\n{\"b\"}\r\n[\"Dup\"]\r\n{\"c\"}\r\n"
                   "[\"dup\"]\r\n{\"x\"}\r\n");
  tKVDDifference diff;
  diff.Add("dup=y");
  target.File.Apply(diff.Entries());
  std::vector<std::string> entries = Dump(target.File);
  // Sorted by bytes on a copy, because the order among keys differing in case is not what this
  // test is about.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"DUP=a", "DUP=b", "Dup=c", "dup=y"}));
}

TEST(KVDLoc, ApplyFindsTheStringsOfAKeyAfterAKeyInOtherCaseMovedItsOwn) {
  // The strings of "a" and "A" sort in one run: replacing those of "a" takes away strings that
  // stand after the place of "A=1".
  tFileFrom target("[\"a\"]\r\n{\"5\"}\r\n[\"a\"]\r\n{\"6\"}\r\n[\"A\"]\r\n{\"7\"}\r\n");
  tKVDDifference diff;
  // "a=0" has to replace both 5 and 6, and "A=1" just the 7. A position remembered from the first
  // replacement would be out of date for the second.
  diff.Add("a=0");
  diff.Add("A=1");
  target.File.Apply(diff.Entries());
  EXPECT_EQ(Dump(target.File), (std::vector<std::string>{"a=0", "A=1"}));
}

TEST(KVDLoc, ApplyingADifferenceToItsBaseGivesTheEditedFile) {
  tKVDLocalisation base, edited;
  base.LoadFromFile(Fixtures / "loose.txt");
  edited.LoadFromFile(Fixtures / "loose.txt");
  edited.SetValue("title", W("Новое имя"));
  edited.SetValue("added", "x // y");
  // Item 1 is the empty one between "Север" and "Юг". With the item appended below, the difference
  // for this sub-list is №,Запад,№,Восток, and the merge gives Север,Запад,Юг,Восток.
  edited.SubListAt(1)->SetItem(1, W("Запад"));
  edited.SubListAt(1)->Add(W("Восток"));
  // The first item of an empty sub-list: the base has the name, so this goes through the merge and
  // not through adding a new entry.
  edited.SubListAt(0)->Add("first");
  tKVDDifference diff;
  edited.Difference(base, diff);
  base.Apply(diff.Entries());
  EXPECT_EQ(Dump(base), Dump(edited));
}

TEST(KVDLoc, SubListsWhoseNamesDifferInIgnoredCharactersAreFound) {
  // The collation ignores control characters, and the lookup by name of a sorted list looks at
  // two places only: the third of these names is found by its entry's very text.
  tFileFrom target("@[\"a\x01z\"]\r\n@{\"1\"}\r\n@[\"a\x02z\"]\r\n@{\"2\"}\r\n"
                   "@[\"a\x03z\"]\r\n@{\"3\"}\r\n");
  tFileFrom same("@[\"a\x01z\"]\r\n@{\"1\"}\r\n@[\"a\x02z\"]\r\n@{\"2\"}\r\n"
                 "@[\"a\x03z\"]\r\n@{\"3\"}\r\n");
  tKVDDifference diff;
  target.File.Difference(same.File, diff);
  EXPECT_EQ(diff.Entries().Count(), 0) << "equal files have no difference";
  // Names the third sub-list, the one a lookup by name misses. If Apply missed it too, a second
  // entry or an appended item would appear.
  diff.AddSubList("_a\x03z=_").Add("X");
  target.File.Apply(diff.Entries());
  EXPECT_EQ(Dump(target.File),
            (std::vector<std::string>{"_a\x01z=_ [1]", "_a\x02z=_ [2]", "_a\x03z=_ [X]"}))
      << "the item is replaced, not appended";
}

TEST(KVDLoc, ANameHeldByAStringAndBySubListIsNeverMixedUp) {
  tFileFrom withList("@[\"x\"]\r\n@{\"a\"}\r\n");
  tFileFrom withString("[\"_x\"] {\"_\"}\r\n"); // the very text of the sub-list's entry
  tKVDDifference diff;
  // Both files hold an entry with the text "_x=_", so comparing texts alone would find them equal.
  // The sub-list has to be reported as new.
  withList.File.Difference(withString.File, diff);
  EXPECT_EQ(Dump(diff.Entries()), (std::vector<std::string>{"_x=_ [a]"}));
  EXPECT_EQ(ConvertError([&] { withString.File.Apply(diff.Entries()); }),
            "sub-list \"_x\" has the name of a string");

  // The other way round, into the same target, which is cleared first.
  withString.File.Difference(withList.File, diff);
  EXPECT_EQ(Dump(diff.Entries()), (std::vector<std::string>{"_x=_"}));
  EXPECT_EQ(ConvertError([&] { withList.File.Apply(diff.Entries()); }),
            "string \"_x\" has the name of a sub-list");
  EXPECT_EQ(ConvertError([&] { withList.File.SetValue("_x", "_"); }),
            "string \"_x\" has the name of a sub-list");
  // The refused calls must have left both files as they were loaded.
  EXPECT_EQ(Dump(withList.File), (std::vector<std::string>{"_x=_ [a]"}));
  EXPECT_EQ(Dump(withString.File), (std::vector<std::string>{"_x=_"}));

  tKVDDifference unnamed;
  // The reader puts "_" before the name of each sub-list; an entry without it could not come from
  // a file and is refused.
  unnamed.AddSubList("lst=_");
  EXPECT_EQ(ConvertError([&] { withString.File.Apply(unnamed.Entries()); }),
            "sub-list \"lst\": the name does not begin with \"_\"");
}

TEST(KVDLoc, SetValueReplacesTheStringOfAKey) {
  tFileFrom source("[\"k\"] {\"1\"}\r\n[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n");
  source.File.SetValue("k", "2");
  source.File.SetValue("new", "3");
  source.File.SetValue("twice", "b"); // already there: the other string of the key stays
  EXPECT_EQ(Dump(source.File), (std::vector<std::string>{"k=2", "new=3", "twice=a", "twice=b"}));
}

TEST(KVDLoc, ReplaceStringChangesTheOneStringOfARepeatedKey) {
  tFileFrom source("[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n[\"k\"] {\"1\"}\r\n");
  // Takes the whole entry text, since the key alone does not say which of the two strings is
  // meant.
  source.File.ReplaceString("twice=b", "c");
  EXPECT_EQ(Dump(source.File), (std::vector<std::string>{"k=1", "twice=a", "twice=c"}));
  source.File.ReplaceString("k=0", "2"); // gone meanwhile: the key is set all the same
  // "twice=a" is there already, so the two strings become one instead of a pair of equal entries.
  source.File.ReplaceString("twice=c", "a");
  EXPECT_EQ(Dump(source.File), (std::vector<std::string>{"k=2", "twice=a"}));
  // The replacement goes through the same check as SetValue, and a refusal must not have removed
  // the old string.
  EXPECT_EQ(ConvertError([&] { source.File.ReplaceString("k=2", "\""); }),
            "string \"k\": the value holds a double quote");
  EXPECT_EQ(Dump(source.File), (std::vector<std::string>{"k=2", "twice=a"}));
}

TEST(KVDLoc, FilterPassesStringsByKeyAndWholeText) {
  tFileFrom source("[\"zAbz\"] {\"..xY..\"}\r\n[\"abxy\"] {\"\"}\r\n[\"ab\"] {\"z\"}\r\n"
                   "[\"q\"] {\"abxy\"}\r\n@[\"abxy\"]\r\n");
  tStringList out;
  out.Add("kept");
  // The first filter looks in the key, the second in the whole text, both without regard to case.
  // "abxy=" passes the second through its key although its value is empty; "ab=z" fails the
  // second, "q=abxy" fails the first, and the sub-list is passed over. Matches are added after
  // what the target holds.
  source.File.Filter(out, "ab", "xy");
  EXPECT_EQ(Dump(out), (std::vector<std::string>{"kept", "abxy=", "zAbz=..xY.."}));
  out.Clear();
  // Empty filters let the four strings through, but still not the sub-list.
  source.File.Filter(out, "", "");
  EXPECT_EQ(out.Count(), 4);
}

namespace {

// Keys that repeat, differ in case only, hold an ignorable soft hyphen or the "l·" that ICU
// contracts to one element.
std::string RandomKey(std::mt19937& random) {
  const char* stems[] = {"key", "Key", "KEY", "k\xADy", "l\xB7", "L\xB7", "ab", "a b"};
  // Eight stems with 40 numbers give at most 320 keys, so thousands of draws repeat them often.
  return stems[random() % std::size(stems)] + std::to_string(random() % 40);
}

// The strings of each key, in entry order.
std::map<std::string, std::vector<std::string>> StringsByKey(const tStringList& entries) {
  // The map tells keys apart byte by byte, so "Key1" and "KEY1" get lists of their own although
  // they sort next to each other in the file.
  std::map<std::string, std::vector<std::string>> strings;
  for (int i = 0; i < entries.Count(); ++i)
    if (!entries.ListAt(i)) strings[std::string(entries.NameAt(i))].emplace_back(entries.Item(i));
  return strings;
}

} // namespace

// The reader sorts the entries read once; every lookup must answer as if each entry had been
// added where it was read: a one-line string of a key read before is left out, a sub-list read
// before takes the items.
TEST(KVDLoc, LoadingReadsAsIfEachEntryWasAddedInTurn) {
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 random(31);
  std::string content;
  tStringList expected;
  // The model is an ordinary sorted list, filled one entry at a time with the rules written out
  // below; the loaded file must dump the same.
  expected.SetCaseSensitive(true);
  expected.SetSorted(true);
  // A deque because the entries keep pointers to these lists: growing it at the end leaves the
  // existing elements where they are, while a vector would move them.
  std::deque<tStringList> subLists;
  for (int entry = 0; entry < 6000; ++entry) {
    // Mostly keys of their own, so that many entries wait to be sorted in at once.
    const std::string key = random() % 3 ? "unique" + std::to_string(entry) : RandomKey(random);
    const std::string value = "v" + std::to_string(entry);
    // One quarter one-line strings, one quarter sub-lists and half two-line strings. No key made
    // here begins with "_", so a string never takes a sub-list's name and the load cannot stop on
    // that.
    switch (random() % 4) {
    case 0:
      content += "[\"" + key + "\"] {\"" + value + "\"}\r\n";
      // A one-line string yields to a key already present, whereas the two-line form in the
      // default case is added beside it.
      if (expected.IndexOfName(key) < 0) expected.Add(key + "=" + value);
      break;
    case 1: {
      // Now and then more items than join a sub-list at once, in a sub-list opened again.
      content += "@[\"" + key + "\"]\r\n";
      int i = expected.IndexOfName("_" + key);
      // The lookup by name can miss a name that differs from its neighbours in ignored characters,
      // such as the soft hyphen; the entry's very text still finds it. Without this step the model
      // would add a second sub-list where the file has one.
      if (i < 0) i = expected.IndexOfText("_" + key + "=_");
      if (i < 0) i = expected.AddWithObject("_" + key + "=_", &subLists.emplace_back());
      // About one sub-list in fifty gets 300 items, the others one to three.
      const int items = random() % 50 == 0 ? 300 : 1 + static_cast<int>(random() % 3);
      for (int item = 0; item < items; ++item) {
        const std::string text = value + "." + std::to_string(item);
        content += "@{\"" + text + "\"}\r\n";
        expected.ListAt(i)->Add(text);
      }
      break;
    }
    default:
      content += "[\"" + key + "\"]\r\n{\"" + value + "\"}\r\n";
      expected.Add(key + "=" + value);
    }
  }
  tFileFrom loaded(content);
  EXPECT_EQ(Dump(loaded.File), Dump(expected));
}

TEST(KVDLoc, DifferenceAndApplyTakeAllStringsOfAKey) {
  std::mt19937 random(37);
  std::string baseContent, editedContent;
  for (int entry = 0; entry < 3000; ++entry) {
    // The value is left open on purpose: each branch below closes it, with "+" or "-" before the
    // quote where the string has to differ.
    const std::string line = "[\"" + RandomKey(random) + "\"]\r\n{\"" + std::to_string(entry);
    baseContent += line + "\"}\r\n";
    // Whatever is drawn, the edited file gets a string under the key of this entry. No key of the
    // base is therefore missing from it, which matters because a difference cannot say that a key
    // is gone.
    switch (random() % 10) {
    case 0: // changed
      editedContent += line + "+\"}\r\n";
      break;
    case 2: // the base holds one more string of the key
      // The base has both "n" and "n-" under the key and the edited file just "n", so the key's
      // strings differ although nothing was added or altered.
      baseContent += line + "-\"}\r\n";
      editedContent += line + "\"}\r\n";
      break;
    case 1: // another string of some key
      editedContent += "[\"" + RandomKey(random) + "\"]\r\n{\"new\"}\r\n";
      [[fallthrough]];
    default:
      editedContent += line + "\"}\r\n";
    }
  }
  tFileFrom base(baseContent), edited(editedContent);
  // By its definition: every string of each key whose strings differ, at the key's first.
  std::vector<std::string> expected;
  const auto mine = StringsByKey(edited.File.Entries()), theirs = StringsByKey(base.File.Entries());
  for (int i = 0; i < edited.File.Count(); ++i) {
    // Looked up for each entry, so a key with three strings comes by three times; the test for its
    // first string below makes it count at one place.
    const std::vector<std::string>& strings = mine.at(std::string(edited.File.NameAt(i)));
    auto based = theirs.find(std::string(edited.File.NameAt(i)));
    if (strings.front() == edited.File.Entries().Item(i) &&
        (based == theirs.end() || based->second != strings))
      expected.insert(expected.end(), strings.begin(), strings.end());
  }
  tKVDDifference diff;
  edited.File.Difference(base.File, diff);
  EXPECT_EQ(Dump(diff.Entries()), expected);
  // Applying takes the place of the key's old strings, including the surplus "n-" ones. Merely
  // adding the strings of the difference would leave those behind.
  base.File.Apply(diff.Entries());
  EXPECT_EQ(Dump(base.File), Dump(edited.File));
}
