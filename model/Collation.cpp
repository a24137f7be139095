#include "Collation.h"

#include "Codec.h"
#include "Errors.h"

#include <array>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/ucol.h>

namespace vorkant {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

CollatorPtr OpenRootCollator(UCollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr coll(ucol_open("root", &status));
  if (U_FAILURE(status))
    throw EConvertError(fmt::format("cannot open the root collator: {}", u_errorName(status)));
  ucol_setStrength(coll.get(), strength);
  return coll;
}

UCollator* Collator(bool caseSensitive) {
  static CollatorPtr secondary = OpenRootCollator(UCOL_SECONDARY);
  static CollatorPtr tertiary = OpenRootCollator(UCOL_TERTIARY);
  return caseSensitive ? tertiary.get() : secondary.get();
}

// Decodes into a reused buffer: comparisons run in hot loops and must not allocate.
const UChar* Decode(std::string_view text, std::u16string& buffer) {
  const auto& characters = Win1251Characters();
  buffer.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    buffer[i] = characters[static_cast<unsigned char>(text[i])];
  return reinterpret_cast<const UChar*>(buffer.data());
}

int ByteOrder(std::string_view a, std::string_view b) {
  int c = a.compare(b); // std::char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive) {
  thread_local std::u16string wa, wb;
  const UChar* ua = Decode(a, wa);
  const UChar* ub = Decode(b, wb);
  UCollationResult r = ucol_strcoll(Collator(caseSensitive), ua, static_cast<int32_t>(a.size()), ub,
                                    static_cast<int32_t>(b.size()));
  if (r == UCOL_LESS) return -1;
  if (r == UCOL_GREATER) return 1;
  return caseSensitive ? ByteOrder(a, b) : 0;
}

std::string CollationKey(std::string_view text, bool caseSensitive) {
  thread_local std::u16string wide;
  thread_local std::string buffer; // grows to the longest key, so the key itself is sized once
  const UChar* u = Decode(text, wide);
  UCollator* coll = Collator(caseSensitive);
  if (buffer.size() < text.size() * 4 + 16) buffer.resize(text.size() * 4 + 16);
  auto write = [&] {
    return ucol_getSortKey(coll, u, static_cast<int32_t>(text.size()),
                           reinterpret_cast<uint8_t*>(buffer.data()),
                           static_cast<int32_t>(buffer.size()));
  };
  int32_t need = write();
  if (need > static_cast<int32_t>(buffer.size())) {
    buffer.resize(static_cast<size_t>(need));
    need = write();
  }
  // The ICU key holds no zero byte before its terminator; keeping the terminator and appending
  // the raw bytes makes memcmp order break ties byte-wise exactly like CompareTexts.
  std::string key;
  key.reserve(static_cast<size_t>(need) + (caseSensitive ? text.size() : 0));
  key.assign(buffer.data(), static_cast<size_t>(need));
  if (caseSensitive) key.append(text);
  return key;
}

std::string UpperCaseText(std::string_view text) {
  static const std::array<char, 256> upper = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[b] = static_cast<char>(b);
      char16_t u =
          static_cast<char16_t>(u_toupper(Win1251ToUnicode(static_cast<unsigned char>(b))));
      for (int c = 0; c < 256; ++c)
        if (Win1251ToUnicode(static_cast<unsigned char>(c)) == u && u != u'\uFFFD')
          t[b] = static_cast<char>(c);
    }
    return t;
  }();
  std::string out(text);
  for (char& ch : out) ch = upper[static_cast<unsigned char>(ch)];
  return out;
}

} // namespace vorkant
