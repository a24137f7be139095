#pragma once
// The one codec between the game's Windows-1251 bytes and Unicode. Game text stays in
// Windows-1251 inside the model; it is converted only where it meets a person or a terminal.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorkant {

// The Unicode character of each Windows-1251 byte (U+FFFD for a byte the converter leaves
// unassigned; ICU 72 reads 0x98 as U+0098); loops that decode much take the table once.
const std::array<char16_t, 256>& Win1251Characters();
inline char16_t Win1251ToUnicode(unsigned char byte) {
  return Win1251Characters()[byte];
}

std::u16string DecodeWin1251(std::string_view bytes);
// The same into out, which has room for bytes.size() units: for a caller's own string type.
void DecodeWin1251(std::string_view bytes, char16_t* out);
std::string Win1251ToUtf8(std::string_view bytes);

// Encoding refuses a character the code page lacks with an EConvertError whose message names
// it; nothing is ever replaced by "?" or 0x1A.
std::string EncodeWin1251(std::u16string_view text);
std::string Utf8ToWin1251(std::string_view utf8);
// Whether the bytes are well-formed UTF-8 (pure ASCII is).
bool IsUtf8(std::string_view bytes);

// A path as Windows-1251 text for messages; characters the code page lacks become "?".
std::string PathText(const std::filesystem::path& path);

} // namespace vorkant
