#pragma once
// Small text helpers every parser of game files uses.

#include <string>
#include <string_view>

namespace vorkant {

// The text "№" (byte 0xB9): in a difference text, an element equal to the base.
inline constexpr std::string_view UnchangedMarker = "\xB9";

// The n-th field (from 1) of the text split at the delimiter; runs of the delimiter count as one
// and leading ones are skipped, so empty fields never count. Empty when there is no such field.
std::string_view DelimitedField(std::string_view text, int n, char delimiter);

// The text strictly between the first two double quotes; empty when there are fewer than two.
std::string_view QuotedPart(std::string_view text);

// The text without leading and trailing characters of code 32 or less.
std::string_view TrimBlanks(std::string_view text);

// Case-free containment under the Windows-1251 case mapping; part must not be empty.
bool ContainsTextIgnoreCase(std::string_view text, std::string_view part);

} // namespace vorkant
