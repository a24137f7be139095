/*
 * Cuts, joins, compares and prepares for display short texts; DelimitedField and QuotedPart return
 * views into their argument, so the text they are given must outlive the result, while Concat and
 * EchoedValue build strings of their own.
 */
#include "TextHelpers.h"

#include "Collation.h"

#include <algorithm>
#include <iterator>

namespace vorkant {

std::string_view DelimitedField(std::string_view text, int n, char delimiter) {
  size_t i = 0;
  std::string_view field;
  for (int k = 0; k < n; ++k) {
    while (i < text.size() && text[i] == delimiter) ++i;
    if (i >= text.size()) return {};
    size_t from = i;
    while (i < text.size() && text[i] != delimiter) ++i;
    field = text.substr(from, i - from);
  }
  return field;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string EchoedValue(std::string_view value) {
  std::string shown;
  for (char c : value.substr(0, EchoedLength)) {
    if (c == '\0')
      shown += "\\x00";
    else
      shown += c;
  }
  // The limit counts bytes of the value, not of shown, which grows by four for a NUL; byte 0x85,
  // the ellipsis in Windows-1251, marks the cut.
  if (value.size() > EchoedLength) shown += '\x85';
  return shown;
}

std::string_view QuotedPart(std::string_view text) {
  size_t first = text.find('"');
  if (first == std::string_view::npos) return {};
  size_t second = text.find('"', first + 1);
  if (second == std::string_view::npos) return {};
  return text.substr(first + 1, second - first - 1);
}

bool ContainsTextIgnoreCase(std::string_view text, std::string_view part) {
  return UpperCaseText(text).find(UpperCaseText(part)) != std::string::npos;
}

int DifferingTexts(std::vector<std::string_view> a, std::vector<std::string_view> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string_view> shared;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
  // Repeats count: x, x, y against x, z share one x, so the result is 3 - 1 = 2.
  return static_cast<int>(std::max(a.size(), b.size()) - shared.size());
}

} // namespace vorkant
