/*
 * Makes game text printable in one pass over its bytes, escaping before the conversion to UTF-8.
 */
#include "TerminalText.h"

#include "Codec.h"

#include <fmt/format.h>

namespace vorkant {

std::string TerminalText(std::string_view win1251, tLineBreaks lineBreaks) {
  std::string shown;
  for (size_t i = 0; i < win1251.size(); ++i) {
    const auto c = static_cast<unsigned char>(win1251[i]);
    // With Keep, CR LF becomes a single LF; a CR without an LF after it is still shown as \x0D.
    if (lineBreaks == tLineBreaks::Keep && c == '\r' && i + 1 < win1251.size() &&
        win1251[i + 1] == '\n')
      continue;
    if ((c < 0x20 || c == 0x7F) && !(lineBreaks == tLineBreaks::Keep && c == '\n'))
      shown += fmt::format("\\x{:02X}", c);
    else
      shown += static_cast<char>(c);
  }
  return Win1251ToUtf8(shown);
}

} // namespace vorkant
