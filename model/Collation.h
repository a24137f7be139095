#pragma once
// Linguistic order and case mapping of Windows-1251 text. The collator is ICU's root locale
// whatever the process locale: Latin before Cyrillic, lower case before upper case.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorkant {

// Case-free texts compare at secondary strength; case-sensitive ones at tertiary strength with a
// final byte-wise tie-break, so two different texts are never equal in a case-sensitive list.
int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive);

// The first sixteen primary weights of a text's collation, one byte each, in two big-endian
// numbers: two texts whose heads differ order as their heads do, at either strength. A text
// whose order depends on neighbouring characters has no usable head.
struct tCollationHead {
  std::uint64_t High = 0, Low = 0;

  bool Usable() const { return High != Unusable; }
  static tCollationHead None() { return {Unusable, 0}; }
  auto operator<=>(const tCollationHead&) const = default;

private:
  static constexpr std::uint64_t Unusable = ~std::uint64_t{0};
};
tCollationHead CollationHead(std::string_view text);

// CompareTexts of two texts given with their heads; most calls end at the heads.
int CompareTexts(std::string_view a, tCollationHead headA, std::string_view b, tCollationHead headB,
                 bool caseSensitive);

// A text whose primary weights other texts may begin with, as every text that begins with it
// does. The texts that do follow one another in collation order. Holds a view of the text.
class tPrimaryPrefix {
public:
  explicit tPrimaryPrefix(std::string_view prefix);
  // Whether the primary weights of text begin with all those of the prefix.
  bool Begins(std::string_view text) const;
  // The same for a text given with its head, which tells most texts apart at once.
  bool Begins(std::string_view text, tCollationHead head) const;

private:
  std::string_view Prefix;
  bool InTables; // whether the byte tables give its weights
  // The prefix's weights among the first sixteen, placed as in a head, and the bytes they fill.
  tCollationHead Head, HeadBytes;
};

// A byte string that two texts share exactly when CompareTexts calls them equal without case;
// false, and no key, for a text whose order depends on neighbouring characters.
bool CaseFreeKey(std::string_view text, std::string& key);

// A byte string whose memcmp order equals CompareTexts with the same flag; for hot lookups.
std::string CollationKey(std::string_view text, bool caseSensitive);

// The text of CollationTables.inc as ICU gives it now: the collator's version and the byte
// tables read from it, which the comparisons use while the collator has that version.
std::string ByteWeightTablesSource();

// Upper case of Latin and Cyrillic letters; every other byte stays.
std::string UpperCaseText(std::string_view text);

} // namespace vorkant
