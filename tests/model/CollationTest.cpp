#include "Collation.h"

#include "TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace vorkant;

namespace {

int Sign(int c) {
  return (c > 0) - (c < 0);
}

// Every text of up to two bytes.
std::vector<std::string> ShortTexts() {
  std::vector<std::string> texts = {""};
  for (int a = 0; a < 256; ++a) {
    texts.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  return texts;
}

// Texts of up to twelve bytes, mostly of bytes whose collation is unusual: ignorable controls
// and soft hyphen, expansions ("…", "™", "№"), letters of both cases with and without
// diacritics, blanks, "=", and "l·", which ICU contracts to one element.
std::vector<std::string> RandomTexts(int count, unsigned seed) {
  static constexpr char bytes[] = "aAbBlLzZ09 =_-.\x00\x01\x7F\xAD\xA0\x85\x99\xB9\xB7"
                                  "\xE0\xC0\xE5\xC5\xB8\xA8\xBF\xAF\xB3\xB2\xFF\xDF\xA1\xA2\x98";
  const std::string unusual(bytes, sizeof bytes - 1); // the zero byte included
  std::mt19937 random(seed);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 13); n > 0; --n)
      text += random() % 4 ? unusual[random() % unusual.size()] : static_cast<char>(random());
    texts.push_back(text);
  }
  return texts;
}

// The texts in the order of ICU's sort keys, with their keys.
std::vector<std::pair<std::string, std::string>> InIcuOrder(const std::vector<std::string>& texts,
                                                            bool caseSensitive) {
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& text : texts) keyed.emplace_back(CollationKey(text, caseSensitive), text);
  std::sort(keyed.begin(), keyed.end());
  return keyed;
}

// The comparisons of the byte tables are lexicographic over weights, so agreeing with ICU on
// every pair of neighbours in ICU's order is agreeing on every pair.
void ExpectIcuOrder(const std::vector<std::string>& texts) {
  for (bool caseSensitive : {false, true}) {
    const auto ordered = InIcuOrder(texts, caseSensitive);
    std::map<std::string, std::string> icuKeyOf; // by case-free key
    for (size_t k = 0; k < ordered.size(); ++k) {
      const auto& [key, text] = ordered[k];
      std::string caseFree;
      const bool keyed = !caseSensitive && CaseFreeKey(text, caseFree);
      if (keyed)
        ASSERT_EQ(icuKeyOf.emplace(caseFree, key).first->second, key)
            << "one case-free key for texts ICU tells apart";
      if (k == 0) continue;
      const auto& [previousKey, previous] = ordered[k - 1];
      const int want = Sign(previousKey.compare(key));
      ASSERT_EQ(CompareTexts(previous, text, caseSensitive), want) << previous << " | " << text;
      ASSERT_EQ(CompareTexts(text, previous, caseSensitive), -want) << previous << " | " << text;
      ASSERT_EQ(
          CompareTexts(previous, CollationHead(previous), text, CollationHead(text), caseSensitive),
          want)
          << previous << " | " << text;
      std::string previousCaseFree;
      if (keyed && CaseFreeKey(previous, previousCaseFree))
        ASSERT_EQ(previousCaseFree == caseFree, want == 0) << previous << " | " << text;
    }
  }
}

// ICU's primary weights of a text: its sort key up to the first level separator.
std::string IcuPrimaries(const std::string& text) {
  const std::string key = CollationKey(text, false);
  return key.substr(0, key.find('\x01'));
}

} // namespace

// The comparisons read the built-in tables while ICU's collator has their version; what ICU gives
// is what the tests above hold against ICU's own order.
TEST(Collation, BuiltInByteTablesAreThoseIcuGives) {
  const std::string source = ByteWeightTablesSource();
  const std::string builtIn = ReadFile(VORKANT_MODEL "/CollationTables.inc");
  ASSERT_FALSE(builtIn.empty());
  auto versionLine = [](const std::string& text) { return text.substr(0, text.find(';')); };
  if (versionLine(builtIn) != versionLine(source))
    GTEST_SKIP() << "ICU's collator has another version than the built-in tables, which are "
                    "therefore read from ICU; written anew they read:\n"
                 << source;
  EXPECT_EQ(builtIn, source);
}

TEST(Collation, ByteTablesOrderEveryShortTextAsIcu) {
  ExpectIcuOrder(ShortTexts());
}

TEST(Collation, ByteTablesOrderLongerTextsAsIcu) {
  ExpectIcuOrder(RandomTexts(60000, 1));
}

TEST(Collation, TextsWhosePrimaryWeightsAPrefixBeginsFollowOneAnother) {
  const std::vector<std::string> texts = RandomTexts(3000, 2);
  const auto ordered = InIcuOrder(texts, true);
  for (const std::string& prefix : RandomTexts(300, 3)) {
    const std::string primaries = IcuPrimaries(prefix);
    const tPrimaryPrefix run(prefix);
    int runs = 0;
    bool inRun = false;
    for (const auto& [key, text] : ordered) {
      const bool begins = run.Begins(text);
      ASSERT_EQ(begins, IcuPrimaries(text).starts_with(primaries)) << prefix << " | " << text;
      ASSERT_EQ(run.Begins(text, CollationHead(text)), begins) << prefix << " | " << text;
      if (text.starts_with(prefix)) ASSERT_TRUE(begins) << prefix << " | " << text;
      runs += begins && !inRun;
      inRun = begins;
    }
    ASSERT_LE(runs, 1) << prefix;
  }
}
