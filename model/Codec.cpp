/*
 * Converts text between Windows-1251 bytes, UTF-16 and UTF-8. ICU's converter serves only to fill
 * a decode table on first use; the encode table is that table inverted, and the UTF-8 conversions
 * pass through UTF-16. What cannot be converted is treated differently by direction: decoding a
 * byte without a character gives U+FFFD, encoding throws EConvertError, and PathText puts '?'
 * instead.
 */
#include "Codec.h"

#include "Errors.h"

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

namespace vorkant {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open("windows-1251", &status));
  // ICU answers this alias with U_AMBIGUOUS_ALIAS_WARNING, which is not a failure.
  if (U_FAILURE(status))
    throw EConvertError(
        fmt::format("cannot open the Windows-1251 converter: {}", u_errorName(status)));
  // With this callback a byte without a mapping ends in an error instead of ICU's own
  // substitution, leaving the choice of replacement to the table builder.
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  return conv;
}

// A converter carries state between calls, so it must not be used from two threads at once. Its
// one user is the filling of the decode table, which static initialisation runs under a guard.
UConverter* Converter() {
  static ConverterPtr conv = OpenConverter();
  return conv.get();
}

} // namespace

// The code page is single-byte, so decoding is a table lookup built once from ICU.
const std::array<char16_t, 256>& Win1251Characters() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      UChar out[2] = {0, 0};
      UErrorCode status = U_ZERO_ERROR;
      ucnv_reset(Converter());
      int32_t n = ucnv_toUChars(Converter(), out, 2, &in, 1, &status);
      // Any result other than exactly one UTF-16 unit marks the byte as having no character;
      // EncodeTable relies on this mark.
      t[b] = (U_FAILURE(status) || n != 1) ? u'\uFFFD' : static_cast<char16_t>(out[0]);
    }
    return t;
  }();
  return table;
}

// Writes one unit for each byte and no terminator, so out needs room for bytes.size() units. The
// cast matters where char is signed: byte 0xC0 must index entry 192, not -64.
void DecodeWin1251(std::string_view bytes, char16_t* out) {
  const auto& table = Win1251Characters();
  for (char byte : bytes) *out++ = table[static_cast<unsigned char>(byte)];
}

std::u16string DecodeWin1251(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  DecodeWin1251(bytes, out.data());
  return out;
}

std::string Win1251ToUtf8(std::string_view bytes) {
  std::u16string wide = DecodeWin1251(bytes);
  // A UTF-16 unit takes at most three bytes in UTF-8: a Cyrillic letter takes two, the sign U+2116
  // three.
  std::string out(wide.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
              reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
              &status);
  out.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(length));
  return out;
}

namespace {

// The round-trip mappings are exactly the decode table read backwards: the byte of every UTF-16
// unit, -1 for a character the code page lacks. A flat table, as encoding runs for every text
// the editor shows in a sorted list.
const std::array<std::int16_t, 0x10000>& EncodeTable() {
  static const auto table = [] {
    // The table takes 128 KiB, so it is built on the heap and not on the stack.
    auto t = std::make_unique<std::array<std::int16_t, 0x10000>>();
    t->fill(-1);
    for (int b = 0; b < 256; ++b)
      if (Win1251Characters()[b] != u'\uFFFD')
        (*t)[Win1251Characters()[b]] = static_cast<std::int16_t>(b);
    return t;
  }();
  return *table;
}

bool EncodableWin1251(char16_t c) {
  return EncodeTable()[c] >= 0;
}

} // namespace

// Stops at the first unit without a byte, returning nothing partial. Characters above U+FFFF
// arrive as two surrogates, neither of which has a byte, so they are refused too.
std::string EncodeWin1251(std::u16string_view text) {
  const auto& encodeTable = EncodeTable();
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const std::int16_t byte = encodeTable[text[i]];
    if (byte < 0)
      throw EConvertError(fmt::format("the character U+{:04X} cannot be written in Windows-1251",
                                      static_cast<unsigned>(text[i])));
    out[i] = static_cast<char>(byte);
  }
  return out;
}

std::string Utf8ToWin1251(std::string_view utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes (four bytes become two units at most), so
  // this room suffices until the resize below.
  std::u16string wide(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &length,
                utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) throw EConvertError("the text is not valid UTF-8");
  wide.resize(static_cast<size_t>(length));
  return EncodeWin1251(wide);
}

bool IsUtf8(std::string_view bytes) {
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Measured only: a well-formed text overflows the empty buffer, a malformed one fails first.
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  // An empty text needs no room and ends in the not-terminated warning, so it counts as UTF-8.
  return status == U_BUFFER_OVERFLOW_ERROR || status == U_ZERO_ERROR ||
         status == U_STRING_NOT_TERMINATED_WARNING;
}

std::string PathText(const std::filesystem::path& path) {
  std::string utf8 = path.string();
  std::u16string wide(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), u'?', nullptr,
                       &status);
  wide.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(length));
  // After this loop every unit has a byte, so the encoding below does not throw for any file name.
  for (char16_t& c : wide)
    if (!EncodableWin1251(c)) c = u'?';
  return EncodeWin1251(wide);
}

} // namespace vorkant
