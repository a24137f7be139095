#pragma once
// Linguistic order and case mapping of Windows-1251 text. The collator is ICU's root locale
// whatever the process locale: Latin before Cyrillic, lower case before upper case.

#include <string>
#include <string_view>

namespace vorkant {

// Case-free texts compare at secondary strength; case-sensitive ones at tertiary strength with a
// final byte-wise tie-break, so two different texts are never equal in a case-sensitive list.
int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive);

// A byte string whose memcmp order equals CompareTexts with the same flag; for hot lookups.
std::string CollationKey(std::string_view text, bool caseSensitive);

// Upper case of Latin and Cyrillic letters; every other byte stays.
std::string UpperCaseText(std::string_view text);

} // namespace vorkant
