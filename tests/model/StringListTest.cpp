/*
 * Checks the string list and its comma-separated text form, with small literal cases and with long
 * generated sequences. Several generated tests run a fast path beside a plain reference: a linear
 * scan for names, a classic binary search for texts, std::stable_sort for sorting, or the same
 * changes made one entry at a time. Seeds are fixed, so a failure comes back on the next run. The
 * order of set-up calls matters: a list that is already sorted drops equal entries on Add, while
 * one sorted after filling keeps them.
 */
#include "StringList.h"

#include "Codec.h"
#include "Errors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace vorkant;

namespace {

// Both settings are applied before the first Add, so a sorted list places each item as it comes
// and drops one that compares equal to an entry it has. Tests that need equal entries in a sorted
// list fill it unsorted and call SetSorted afterwards.
tStringList Make(std::initializer_list<std::string> items, bool sorted = false,
                 bool caseSensitive = false) {
  tStringList list;
  list.SetCaseSensitive(caseSensitive);
  list.SetSorted(sorted);
  for (const std::string& item : items) list.Add(item);
  return list;
}

std::vector<std::string> Items(const tStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i));
  return out;
}

std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

} // namespace

// An entry without an equals sign has no name, which is not the same as an empty name: looking up
// "" passes over "abc" at 0 and finds "=x" at 3.
TEST(StringList, NameAndValueSplitAtFirstEquals) {
  tStringList list = Make({"abc", "k=a=b", "name=", "=x"});
  EXPECT_EQ(list.NameAt(0), "");
  EXPECT_EQ(list.IndexOfName("abc"), -1);
  EXPECT_EQ(list.ValueOf("k"), "a=b");
  EXPECT_EQ(list.ValueOf("name"), "");
  EXPECT_EQ(list.ValueOf("missing"), "");
  EXPECT_EQ(list.IndexOfName(""), 3);
}

// The display text is narrower than the value: "k=a=b" shows "a", where ValueOf gives "a=b". A run
// of equals signs counts as one separator, so "k==x" shows "x" rather than nothing.
TEST(StringList, EntryDisplayTextEndsAtAFurtherEquals) {
  tStringList list = Make({"k=text", "k=a=b", "k==x", "name=", "abc"});
  const char* shown[] = {"text", "a", "x", "", ""};
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(EntryDisplayText(list, i), shown[i]) << i;
}

TEST(StringList, CaseOfNamesMattersOnlyInCaseSensitiveLists) {
  for (bool sorted : {false, true}) {
    EXPECT_EQ(Make({"x=0", "Name=1"}, sorted, false).IndexOfName("NAME"), sorted ? 0 : 1);
    EXPECT_EQ(Make({"x=0", "Name=1"}, sorted, true).IndexOfName("NAME"), -1);
  }
  EXPECT_EQ(Make({W("Привет=1")}).IndexOfName(W("ПРИВЕТ")), 0);
}

TEST(StringList, SortedListsIgnoreDuplicatesAndKeepOrder) {
  tStringList sorted = Make({}, true);
  EXPECT_EQ(sorted.Add("k=1"), 0);
  // "a=1" sorts in front, so it takes index 0 and moves "k=1" to 1. The two refused additions that
  // follow return that index, the place of the existing entry.
  EXPECT_EQ(sorted.Add("a=1"), 0);
  EXPECT_EQ(sorted.Add("k=1"), 1);
  EXPECT_EQ(sorted.Add("K=1"), 1); // equal without case
  EXPECT_EQ(sorted.Count(), 2);

  tStringList other = Make({});
  other.Add("k=1");
  other.Add("k=1");
  EXPECT_EQ(other.Count(), 2);

  tStringList sub;
  int i = sorted.AddWithObject("a=1", &sub);
  EXPECT_EQ(sorted.ListAt(i), nullptr) << "an existing entry gets no new object";
}

TEST(StringList, CollationOrdersLatinBeforeCyrillicAndLowerBeforeUpper) {
  tStringList list = Make({W("яблоко"), "Banana", "apple", W("Апельсин"), "b", "B"}, true, true);
  EXPECT_EQ(Items(list),
            (std::vector<std::string>{"apple", "b", "B", "Banana", W("Апельсин"), W("яблоко")}));
  // A case-sensitive list keeps texts that collation alone would call equal.
  tStringList soft = Make({"ab", "a\xAD"
                                 "b"},
                          true, true);
  // 0xAD is a soft hyphen, which the collation ignores, so a further comparison has to tell the
  // two texts apart. The literal above is split because the hex escape would otherwise take the
  // following b as another digit.
  EXPECT_EQ(soft.Count(), 2);
}

TEST(StringList, SortedNameLookupExaminesTwoPositions) {
  tStringList list = Make({"a=1", "b=2", "c=3"}, true);
  EXPECT_EQ(list.IndexOfName("b"), 1);
  EXPECT_EQ(list.IndexOfName("bb"), -1);
  EXPECT_EQ(list.IndexOfName("z"), -1);
  tStringList dup = Make({"k=2", "k=1"}, false);
  dup.SetSorted(true);
  EXPECT_EQ(dup.Count(), 2) << "switching sorting on keeps equal entries";
  EXPECT_EQ(dup.NameAt(dup.IndexOfName("k")), "k");
}

// For a missing text the position is where it would have to be inserted: "c" gives 1, in front of
// "d", and "g" gives 3, which equals the count and is no valid index.
TEST(StringList, FindSortedFollowsItsBinarySearch) {
  tStringList list = Make({"b", "d", "f"}, true);
  struct Case {
    const char* text;
    bool found;
    int position;
  } cases[] = {{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"f", true, 2}, {"g", false, 3}};
  for (const Case& c : cases) {
    auto result = list.FindSorted(c.text);
    EXPECT_EQ(result.Found, c.found) << c.text;
    EXPECT_EQ(result.Position, c.position) << c.text;
  }
}

TEST(StringList, ErrorsNameTheIndexAndTheRefusal) {
  tStringList list = Make({"a", "b"});
  try {
    list.Item(list.Count());
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.SetObjectAt(5, 1), EListError);
  tStringList sorted = Make({"a"}, true);
  try {
    sorted.SetItem(0, "b");
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
  }
}

TEST(StringList, AttachedObjectsAreBorrowedAndFoundByIdentity) {
  // Declared before the lists that point at them, so they are destroyed after them. Both are empty
  // and thus alike, which shows that the search goes by address and not by content.
  tStringList a, b;
  tStringList list = Make({"x", "y", "z"});
  list.SetObjectAt(1, &a);
  list.SetObjectAt(2, 7);
  EXPECT_EQ(list.IndexOfAttached(&a), 1);
  EXPECT_EQ(list.IndexOfAttached(&b), -1);
  EXPECT_EQ(list.IntegerAt(2), 7);
  EXPECT_EQ(list.IntegerAt(1), -1);
  tStringList copy;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.ListAt(1), &a);
  list.Clear();
  EXPECT_EQ(copy.Count(), 3);
}

TEST(StringList, SwitchingCaseSensitivityResortsASortedList) {
  tStringList list = Make({"B", "a", "b"}, true, true);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "B"}));
  // "b" and "B" compare equal from here on, yet both stay: duplicates are dropped on Add, not when
  // the comparison changes.
  list.SetCaseSensitive(false);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOfText("A"), 0);
}

TEST(StringList, LargeSortedListStaysOrderedUnderRandomInsertsAndDeletes) {
  tStringList list = Make({}, true, true);
  std::vector<std::string> expected;
  unsigned seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245 + 12345;
    std::string text = "k" + std::to_string(seed % 100000);
    list.Add(text);
  }
  // Strictly less, since a sorted list filled by Add holds no two equal entries. This is also what
  // lets IndexOfText return exactly i at the end.
  for (int i = 1; i < list.Count(); ++i)
    ASSERT_LT(list.CompareTexts(list.Item(i - 1), list.Item(i)), 0);
  while (list.Count() > 10) list.Delete(list.Count() / 3);
  for (int i = 1; i < list.Count(); ++i)
    ASSERT_LT(list.CompareTexts(list.Item(i - 1), list.Item(i)), 0);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOfText(list.Item(i)), i);
}

// The binary search of the list's contract, comparing texts, probe by probe.
tStringList::tFound ClassicFindSorted(const tStringList& list, std::string_view text) {
  int lo = 0, hi = list.Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = list.CompareTexts(list.Item(mid), text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      // A hit sets lo to mid while hi is already mid - 1, which ends the loop at once. Among equal
      // entries the answer is therefore the one probed first: with three equal entries the first
      // mid is (0 + 2) / 2 = 1, so the position is 1 and not 0. FindSorted has to make the same
      // choice.
      if (c == 0) found = true, lo = mid;
    }
  }
  return {found, lo};
}

TEST(StringList, SortedSearchStopsWhereTheClassicBinarySearchStops) {
  for (bool caseSensitive : {false, true}) {
    // Sorted afterwards, so that entries comparing equal stay side by side.
    tStringList list = Make({}, false, caseSensitive);
    unsigned seed = 99;
    auto text = [&] {
      seed = seed * 1103515245 + 12345;
      const std::string stems[] = {"a", "A", "b", W("ж"), "a\xAD", "ab"};
      // The low bits of this generator repeat after a few steps (the lowest one just alternates),
      // so both choices are taken from higher bits.
      return stems[seed / 16 % 6] + std::to_string(seed / 256 % 700);
    };
    for (int i = 0; i < 3000; ++i) list.Add(text());
    list.SetSorted(true);
    for (int i = 0; i < 2000; ++i) {
      const std::string probe = text();
      const tStringList::tFound want = ClassicFindSorted(list, probe), got = list.FindSorted(probe);
      ASSERT_EQ(got.Found, want.Found) << probe;
      ASSERT_EQ(got.Position, want.Position) << probe;
    }
    // A list of probes at once: walked beside the list where its order allows, else searched.
    // Texts given with their heads are walked when they stand in the list's order, whatever
    // list they come from.
    for (bool probesSorted : {false, true})
      for (bool probesCaseSensitive : {false, true}) {
        tStringList probes = Make({}, false, probesCaseSensitive);
        for (int i = 0; i < 1000; ++i) probes.Add(text());
        probes.SetSorted(probesSorted);
        const std::vector<tStringList::tFound> places = list.PlacesOf(probes);
        // Clears the sorted setting but leaves the entries in the order PlacesOf has just seen, so
        // the two results can be compared index by index.
        probes.SetSorted(false);
        const auto along = list.PlacesAlong(probes.HeadedTexts());
        if (!probesSorted) ASSERT_FALSE(along);
        // A case-sensitive order also suits a list that ignores case, as it only breaks ties
        // further. The reverse need not hold, so for probes sorted without case against a
        // case-sensitive list either outcome is accepted.
        if (probesSorted && (probesCaseSensitive || !caseSensitive)) ASSERT_TRUE(along);
        const std::vector<tStringList::tFound> walked = along.value_or(places);
        ASSERT_EQ(places.size(), static_cast<size_t>(probes.Count()));
        for (int j = 0; j < probes.Count(); ++j) {
          const tStringList::tFound want = list.FindSorted(probes.Item(j));
          for (const auto* found : {&places, &walked}) {
            ASSERT_EQ((*found)[static_cast<size_t>(j)].Found, want.Found) << probes.Item(j);
            ASSERT_EQ((*found)[static_cast<size_t>(j)].Position, want.Position) << probes.Item(j);
          }
        }
      }
  }
}

TEST(StringList, TextOfAnotherListIsFoundAsItsOwnTextIs) {
  const tStringList list = Make({"a", "B", "b", "c=1", W("ж")}, true, true);
  for (bool sorted : {false, true})
    for (bool caseSensitive : {false, true}) {
      const tStringList other = Make({"b", "A", "c=1", "d", W("Ж")}, sorted, caseSensitive);
      for (int i = 0; i < other.Count(); ++i)
        EXPECT_EQ(list.IndexOfTextOf(other, i), list.IndexOfText(other.Item(i))) << other.Item(i);
    }
}

// The first entry whose name compares equal, by the definition: a scan of every entry.
int ScannedIndexOfName(const tStringList& list, std::string_view name) {
  // Entries without an equals sign are ruled out first, because NameAt gives "" for them and they
  // would pass as matches for the empty name.
  for (int i = 0; i < list.Count(); ++i)
    if (list.Item(i).find('=') != std::string::npos && list.CompareTexts(list.NameAt(i), name) == 0)
      return i;
  return -1;
}

TEST(StringList, UnsortedNameLookupFindsTheFirstEqualNameThroughEveryChange) {
  // Names that differ in case, by an ignorable soft hyphen (0xAD), or not at all.
  const std::vector<std::string> names = {"ab",
                                          "AB",
                                          "a\xAD"
                                          "b",
                                          "Ab",
                                          W("ёж"),
                                          W("Ёж"),
                                          "",
                                          "x"};
  for (bool caseSensitive : {false, true}) {
    tStringList list = Make({}, false, caseSensitive);
    unsigned seed = 7;
    // n is a divisor and must not be zero, which is one reason why the calls that pass
    // list.Count() are guarded.
    auto next = [&](size_t n) { return (seed = seed * 1103515245 + 12345) / 16 % n; };
    for (int step = 0; step < 400; ++step) {
      const std::string& name = names[next(names.size())];
      // Four of the six outcomes add an entry and one deletes, so the list grows over the 400
      // steps while first matches keep being removed, renamed or shifted.
      switch (next(6)) {
      case 0:
        if (list.Count() > 0) list.Delete(static_cast<int>(next(list.Count())));
        break;
      case 1:
        if (list.Count() > 0) list.SetItem(static_cast<int>(next(list.Count())), name + "=s");
        break;
      case 2:
        list.Add(name); // no "=": no name
        break;
      default:
        list.Add(name + "=" + std::to_string(step));
      }
      for (const std::string& probe : names) {
        const int expected = ScannedIndexOfName(list, probe);
        ASSERT_EQ(list.IndexOfName(probe), expected)
            << "step " << step << ", probe " << probe << ", case-sensitive " << caseSensitive;
        // A hint is only where to look first: every entry, and none, gives the same answer.
        for (int hint = -1; hint <= list.Count(); ++hint)
          ASSERT_EQ(list.EntryNames().IndexOf(probe, hint), expected)
              << "step " << step << ", probe " << probe << ", hint " << hint;
      }
    }
  }
}

// An item with a blank, a comma or a quote in it is quoted, and inner quotes are doubled. A lone
// empty item is written as a pair of quotes because an empty text already means no items, while
// two empty items need none: the single comma implies both.
TEST(CommaText, JoinQuotesWhatWouldNotSurvive) {
  struct Case {
    std::vector<std::string> items;
    std::string text;
  } cases[] = {
      {{"a", "b c", "d\"e"}, "a,\"b c\",\"d\"\"e\""},
      {{"a", "", "b"}, "a,,b"},
      {{""}, "\"\""},
      {{}, ""},
      {{"x", "y z"}, "x,\"y z\""},
      {{"a,b", "c"}, "\"a,b\",c"},
      {{"", ""}, ","},
      {{"a", ""}, "a,"},
      {{" lead", "trail ", "\xB9"}, "\" lead\",\"trail \",\xB9"},
  };
  for (const Case& c : cases) {
    tStringList list;
    for (const auto& item : c.items) list.Add(item);
    EXPECT_EQ(list.JoinCommaText(), c.text);
    tStringList back;
    back.SplitCommaText(c.text);
    EXPECT_EQ(Items(back), c.items) << c.text;
  }
}

// Outside quotes a blank separates as a comma does, and blanks around a comma add no empty items.
// A closing quote ends its item, so text right after it starts another, and a quote left open runs
// to the end of the text.
TEST(CommaText, SplitReadsLooseForms) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a b", {"a", "b"}},         {"a, b", {"a", "b"}},   {"  a ,  b  ", {"a", "b"}},
      {"\"a,b\",c", {"a,b", "c"}}, {"\"x\"y", {"x", "y"}}, {"\"open", {"open"}},
  };
  for (const Case& c : cases) {
    tStringList list;
    list.SplitCommaText(c.text);
    EXPECT_EQ(Items(list), c.items) << c.text;
  }
}

namespace {

// Texts with many duplicates, letters in both cases, an ignorable soft hyphen, the "l·" that
// ICU contracts to one element, and names.
std::vector<std::string> MixedTexts(int count, unsigned seed) {
  const std::string stems[] = {"a",     "A",     "b",     W("ж"), W("Ж"),
                               "a\xAD", "l\xB7", "L\xB7", "k=",   "K="};
  std::mt19937 random(seed);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(stems[random() % std::size(stems)] +
                    std::to_string(random() % (count / 3 + 1)));
  return texts;
}

} // namespace

// Both ways of sorting added entries in: one by one, and sorted on their own, on two threads
// for many, then merged.
TEST(StringList, AddingAllAtOnceEqualsAddingOneByOne) {
  const struct { int listed, added; } cases[] = {{0, 3000}, {3000, 50}, {2000, 1500}, {0, 40000}};
  for (bool sorted : {false, true})
    for (bool caseSensitive : {false, true})
      for (const auto& c : cases) {
        const std::vector<std::string> texts = MixedTexts(c.listed + c.added, c.listed + 1);
        tStringList oneByOne = Make({}, sorted, caseSensitive);
        tStringList atOnce = Make({}, sorted, caseSensitive);
        for (int i = 0; i < c.listed; ++i) {
          oneByOne.Add(texts[i]);
          atOnce.Add(texts[i]);
        }
        oneByOne.IndexOfName("k"); // an unsorted list indexes names from now on
        // Looking up a name before AddAll means that the bulk addition has to extend an index
        // already in use. Built afterwards, the index would be fresh and could hide an entry that
        // was missed.
        atOnce.IndexOfName("k");
        std::vector<tStringList::tNewEntry> added;
        for (int i = c.listed; i < c.listed + c.added; ++i) {
          // The attached integer is the text's place in the input, so comparing integers later
          // shows which of several equal texts survived, not merely that one did.
          oneByOne.AddWithObject(texts[i], i);
          added.push_back({texts[i], i});
        }
        atOnce.AddAll(added);
        ASSERT_EQ(Items(atOnce), Items(oneByOne)) << sorted << caseSensitive << c.listed;
        for (int i = 0; i < atOnce.Count(); ++i)
          ASSERT_EQ(atOnce.IntegerAt(i), oneByOne.IntegerAt(i)) << i;
        EXPECT_EQ(atOnce.ChangeCount(), oneByOne.ChangeCount());
        for (const char* name : {"k", "K", "l\xB7"})
          EXPECT_EQ(atOnce.IndexOfName(name), oneByOne.IndexOfName(name)) << name;
      }
}

// A list's texts are its own once it holds them: they outlive the gathering that passed them on
// and a list gathered after it, stay when texts are set from the list's own entries, and move
// with the list.
TEST(StringList, TextsAListHoldsOutliveWhereTheyCameFrom) {
  const std::vector<std::string> texts = MixedTexts(3000, 1);
  const std::string longValue(100000, 'v'); // longer than any block of texts
  for (bool sorted : {false, true}) {
    tStringList expected = Make({}, sorted);
    std::vector<tStringList> moved;
    moved.push_back(Make({}, sorted));
    {
      tPendingEntries gathered;
      for (const std::string& text : texts) {
        gathered.Add({text, "=", "v"});
        expected.Add(text + "=v");
      }
      gathered.Add({"long=", longValue});
      expected.Add("long=" + longValue);
      gathered.AddTo(moved.back());
      tStringList other;
      // The same object is filled again after AddTo, so whatever storage it reuses must not
      // disturb the texts already passed to the first list.
      gathered.Add({"gathered after"});
      gathered.AddTo(other);
    }
    tStringList& list = moved.back();
    const int count = list.Count();
    for (tStringList* each : {&expected, &list}) {
      // The argument may refer to storage of the very list being changed, so the list must secure
      // the text before it moves or drops anything.
      each->Add(each->Item(count / 2));
      each->Replace(0, each->Item(1));
      if (!sorted) each->SetItem(2, each->Item(count - 1));
    }
    // Enough additions to make the vector reallocate, which invalidates the reference named list;
    // the check below therefore goes through moved.front().
    for (int i = 0; i < 100; ++i) moved.push_back(Make({"a", "b"}));
    ASSERT_EQ(Items(moved.front()), Items(expected)) << sorted;
  }
}

// A replacement that sorts where the old entry stood, next to it, or elsewhere: texts that
// differ in letter case or in characters the collation ignores sit side by side.
TEST(StringList, ReplacingEqualsDeletingThenAdding) {
  for (bool sorted : {false, true})
    for (bool caseSensitive : {false, true}) {
      // The first 300 texts fill both lists. texts[step] reaches the other 300 in the second half
      // of the steps and so brings in texts not added before.
      const std::vector<std::string> texts = MixedTexts(600, 7);
      tStringList replaced = Make({}, sorted, caseSensitive);
      tStringList rebuilt = Make({}, sorted, caseSensitive);
      for (int i = 0; i < 300; ++i) {
        replaced.Add(texts[i]);
        rebuilt.Add(texts[i]);
      }
      std::mt19937 random(3);
      for (int step = 0; step < 600; ++step) {
        // The count shrinks when the new text equals another entry of a sorted list, but it cannot
        // reach zero, since after each step the list holds at least that text. The divisor is thus
        // never zero.
        const int at = static_cast<int>(random() % static_cast<unsigned>(replaced.Count()));
        // The same text, a neighbour's, or another.
        const std::string_view text = step % 3 == 0 ? replaced.Item(at)
                                      : step % 3 == 1
                                          ? replaced.Item(std::min(at + 1, replaced.Count() - 1))
                                          : texts[static_cast<size_t>(step)];
        const std::string copy(text);
        rebuilt.Delete(at);
        // In an unsorted list Add appends, so there Replace is expected to move the entry to the
        // end and return the last index.
        const int added = rebuilt.Add(copy);
        ASSERT_EQ(replaced.Replace(at, copy), added) << step;
        ASSERT_EQ(Items(replaced), Items(rebuilt)) << sorted << caseSensitive << step;
      }
      for (const char* name : {"k", "K", "l\xB7", "a"})
        EXPECT_EQ(replaced.IndexOfName(name), rebuilt.IndexOfName(name)) << name;
      EXPECT_THROW(replaced.Replace(replaced.Count(), "x"), EListError);
    }
}

TEST(StringList, SortingALongListKeepsEqualEntriesInTheirOrder) {
  for (bool caseSensitive : {false, true}) {
    const std::vector<std::string> texts = MixedTexts(40000, 5);
    tStringList list = Make({}, false, caseSensitive);
    std::vector<std::pair<std::string, int>> expected;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
      list.AddWithObject(texts[i], i);
      expected.emplace_back(texts[i], i);
    }
    // The comparison looks at the text alone, so stable_sort leaves ties in input order. The
    // integer records that order and makes equal texts distinguishable in the checks.
    std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
      return list.CompareTexts(a.first, b.first) < 0;
    });
    list.SetSorted(true);
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
      ASSERT_EQ(list.Item(i), expected[static_cast<size_t>(i)].first) << i;
      ASSERT_EQ(list.IntegerAt(i), expected[static_cast<size_t>(i)].second) << i;
    }
  }
}

// Names cannot be compared character by character when two characters form one collation element.
// The names used are close to each other, such as "l·", "l·x" and "lx", or "l·" with a soft hyphen
// inside, and the plain scan decides which of them are equal.
TEST(StringList, UnsortedNameLookupFindsNamesThatIcuContracts) {
  // "l·" is one element to ICU; the soft hyphen is ignored.
  const std::vector<std::string> names = {"l\xB7",     "L\xB7", "l\xB7x", "lx",
                                          "l\xAD\xB7", "\xB7",  "l"};
  for (bool caseSensitive : {false, true}) {
    tStringList list = Make({}, false, caseSensitive);
    unsigned seed = 11;
    auto next = [&](size_t n) { return (seed = seed * 1103515245 + 12345) / 16 % n; };
    for (int step = 0; step < 200; ++step) {
      // With an empty list a draw of 0 adds instead of deleting, so every step changes the list.
      if (next(5) == 0 && list.Count() > 0)
        list.Delete(static_cast<int>(next(list.Count())));
      else
        list.Add(names[next(names.size())] + "=" + std::to_string(step));
      for (const std::string& probe : names) {
        const int expected = ScannedIndexOfName(list, probe);
        ASSERT_EQ(list.IndexOfName(probe), expected)
            << "step " << step << ", probe " << probe << ", case-sensitive " << caseSensitive;
        // A hint is only where to look first: every entry, and none, gives the same answer.
        for (int hint = -1; hint <= list.Count(); ++hint)
          ASSERT_EQ(list.EntryNames().IndexOf(probe, hint), expected)
              << "step " << step << ", probe " << probe << ", hint " << hint;
      }
    }
  }
}
