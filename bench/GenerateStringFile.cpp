// One large string file of invented keys and Russian-looking texts, entries in random order.
#include "Generator.h"
#include "GeneratorSupport.h"
#include "TextFile.h"

#include <string>
#include <vector>

namespace vorkant::bench {
namespace {

// Plain lower-case ASCII, so that Capital can raise the first letter of a key by its a to z rule.
constexpr std::string_view LatinSyllables[] = {"ka",  "ro", "mi", "ten", "val", "dor", "bri", "stu",
                                               "gen", "lo", "ar", "es",  "un",  "ith", "ma",  "zo"};
// Windows-1251 lower-case letters; the capitals are 0x20 lower, "ё" (0xB8) has 0xA8.
constexpr std::string_view Consonants = "\xE1\xE2\xE3\xE4\xE6\xE7\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2"
                                        "\xF4\xF5\xF6\xF7\xF8\xF9";
// One byte is one letter here, so indexing by byte picks a whole letter.
constexpr std::string_view Vowels = "\xE0\xE5\xE8\xEE\xF3\xFB\xFD\xFE\xFF\xB8";

// The byte is compared as unsigned, because a signed char would make 0xE0 and above negative and
// fail the test. For example 0xE1 becomes 0xC1 and 'k' becomes 'K'; digits and other characters
// pass unchanged.
char Capital(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == 0xB8) return '\xA8';
  if (byte >= 0xE0) return static_cast<char>(byte - 0x20);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

// A unique key: invented words, now and then capitalised, and the entry number in base 36.
std::string Key(tRandom& random, int entry) {
  std::string key;
  // The word count is drawn once, in the loop's initialiser; drawn in the condition it would
  // change on every pass. The syllable loops do the same.
  for (int w = 0, words = 1 + random.Below(3); w < words; ++w) {
    for (int s = 0, syllables = 1 + random.Below(3); s < syllables; ++s)
      key += LatinSyllables[static_cast<size_t>(random.Below(std::size(LatinSyllables)))];
    key += '_';
  }
  if (random.Chance(0.2)) key.front() = Capital(key.front());
  // The digits come out lowest first: entry 75 ends in "32", as 75 % 36 is 3 and 75 / 36 is 2. The
  // order does not harm uniqueness, since the digits follow the last underscore and differ for
  // each entry. Entry 0 still gets its "0", because the digit is added before the test.
  for (int n = entry;; n /= 36) {
    key += "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    if (n < 36) return key;
  }
}

std::string Word(tRandom& random) {
  std::string word;
  for (int s = 0, syllables = 1 + random.Below(4); s < syllables; ++s) {
    word += Consonants[static_cast<size_t>(random.Below(static_cast<int>(Consonants.size())))];
    word += Vowels[static_cast<size_t>(random.Below(static_cast<int>(Vowels.size())))];
  }
  return word;
}

// Both bounds are included: 2 and 14 give 2 + Below(13). The least must be 1 or more, since the
// first word is capitalised without a check for an empty list.
std::vector<std::string> Words(tRandom& random, int least, int most) {
  std::vector<std::string> words;
  for (int w = 0, count = least + random.Below(most - least + 1); w < count; ++w)
    words.push_back(Word(random));
  words.front().front() = Capital(words.front().front());
  return words;
}

// Takes the words from from up to, but not including, to; equal bounds give an empty text.
std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string text;
  for (size_t w = from; w < to; ++w) text += (w > from ? " " : "") + words[w];
  return text;
}

// A string in one of the three forms the game's files use.
void WriteString(tTextWriter& out, const std::string& key, std::vector<std::string> words,
                 tRandom& random, bool edited) {
  // The extra word uses no random draw, so an edited entry keeps the key and the words it would
  // have without the edit.
  if (edited) words.emplace_back(EditWord);
  const std::string keyLine = "[\"" + key + "\"]";
  // Of the ten values, 0 to 2 put key and value on one line, 3 to 8 put the value on the next
  // line, and 9 splits it over two lines.
  const int form = random.Below(10);
  if (form < 3) return out.WriteLine(keyLine + " {\"" + Joined(words, 0, words.size()) + "\"}");
  out.WriteLine(keyLine);
  if (form < 9 || words.size() < 2)
    return out.WriteLine("{\"" + Joined(words, 0, words.size()) + "\"}");
  // With five words the first line takes two and the second three; the quote and brace close only
  // on the second.
  const size_t half = words.size() / 2;
  out.WriteLine("{\"" + Joined(words, 0, half));
  out.WriteLine(Joined(words, half, words.size()) + "\"}");
}

void WriteSubList(tTextWriter& out, const std::string& name, tRandom& random, int editedItem) {
  out.WriteLine("@[\"" + name + "\"]");
  for (int i = 0, items = 2 + random.Below(7); i < items; ++i) {
    std::vector<std::string> words = Words(random, 1, 3);
    // The caller does not know how many items will be drawn, so its number is wrapped: 96 with 5
    // items marks item 1. The caller's -1 stays -1 under % and matches no item.
    if (i == editedItem % items) words.emplace_back(EditWord);
    out.WriteLine("@{\"" + Joined(words, 0, words.size()) + "\"}");
  }
  out.WriteLine("");
}

} // namespace

void GenerateStringFile(const std::filesystem::path& path, const tStringFileOptions& options) {
  tTextWriter out;
  out.WriteLine("// Generated for the benchmarks");
  out.WriteLine("SetShowTransOn");
  out.WriteLine("");
  for (int entry = 0; entry < options.Entries; ++entry) {
    // Each entry has its own seed and generator, so its text depends on neither the entries before
    // it nor their number. The order of the draws below matters: moving one changes the file made
    // from the same seed.
    const std::uint64_t seed = SeedOf(options.Seed, static_cast<std::uint64_t>(entry));
    tRandom random(seed);
    const bool edited = IsEdited(seed, options.EditShare);
    // At least two words are drawn because the first two are always joined; further ones are left
    // out of the line.
    if (random.Chance(0.01)) out.WriteLine("// " + Joined(Words(random, 2, 6), 0, 2));
    const std::string key = Key(random, entry);
    if (random.Chance(0.02)) {
      WriteSubList(out, key, random, edited ? static_cast<int>(seed % 97) : -1);
      continue;
    }
    std::vector<std::string> words = Words(random, 2, 14);
    WriteString(out, key, std::move(words), random, edited);
  }
  for (std::string_view line : {"", "SetShowTransOff", ""}) out.WriteLine(line);
  out.SaveTo(path);
}

// One generator runs through the whole list, so with the same seed a shorter list holds the first
// items of a longer one.
void GenerateLongSubList(const std::filesystem::path& path, int items, std::uint64_t seed) {
  tTextWriter out;
  out.WriteLine("SetShowTransOn");
  out.WriteLine("@[\"long_list\"]");
  tRandom random(seed);
  for (int i = 0; i < items; ++i) {
    std::vector<std::string> words = Words(random, 1, 3);
    out.WriteLine("@{\"" + Joined(words, 0, words.size()) + "\"}");
  }
  out.WriteLine("");
  out.WriteLine("SetShowTransOff");
  out.SaveTo(path);
}

} // namespace vorkant::bench
