#pragma once
// Game text and messages are Windows-1251 with CR LF; the terminal gets UTF-8.

#include <string>
#include <string_view>

namespace vorkant {

// A control character from data would act on the terminal (an escape sequence) or break the
// lines and columns printed, so each is shown as \xNN; the line breaks of a message (CR LF or
// LF) stay when kept.
enum class tLineBreaks { Escape, Keep };

std::string TerminalText(std::string_view win1251, tLineBreaks lineBreaks = tLineBreaks::Escape);

} // namespace vorkant
