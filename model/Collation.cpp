#include "Collation.h"

#include "Codec.h"
#include "Errors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#include <vector>

namespace vorkant {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

[[noreturn]] void CollatorFailure(const char* what, UErrorCode status) {
  throw EConvertError(fmt::format("{}: {}", what, u_errorName(status)));
}

CollatorPtr OpenRootCollator(UCollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr coll(ucol_open("root", &status));
  if (U_FAILURE(status)) CollatorFailure("cannot open the root collator", status);
  ucol_setStrength(coll.get(), strength);
  return coll;
}

UCollator* Collator(UCollationStrength strength) {
  static CollatorPtr primary = OpenRootCollator(UCOL_PRIMARY);
  static CollatorPtr secondary = OpenRootCollator(UCOL_SECONDARY);
  static CollatorPtr tertiary = OpenRootCollator(UCOL_TERTIARY);
  return strength == UCOL_PRIMARY ? primary.get()
                                  : (strength == UCOL_SECONDARY ? secondary.get() : tertiary.get());
}

UCollator* Collator(bool caseSensitive) {
  return Collator(caseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
}

// Decodes into a reused buffer: comparisons run in hot loops and must not allocate.
const UChar* Decode(std::string_view text, std::u16string& buffer) {
  const auto& characters = Win1251Characters();
  buffer.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    buffer[i] = characters[static_cast<unsigned char>(text[i])];
  return reinterpret_cast<const UChar*>(buffer.data());
}

// How many bytes two texts begin with alike; eight at a time.
size_t CommonPrefix(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t same = 0;
  for (std::uint64_t x, y; same + 8 <= shorter; same += 8) {
    std::memcpy(&x, a.data() + same, 8);
    std::memcpy(&y, b.data() + same, 8);
    if (x != y) break;
  }
  while (same < shorter && a[same] == b[same]) ++same;
  return same;
}

int ByteOrder(std::string_view a, std::string_view b) {
  int c = a.compare(b); // std::char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareByCollator(std::string_view a, std::string_view b, bool caseSensitive) {
  thread_local std::u16string wa, wb;
  const UChar* ua = Decode(a, wa);
  const UChar* ub = Decode(b, wb);
  UCollationResult r = ucol_strcoll(Collator(caseSensitive), ua, static_cast<int32_t>(a.size()), ub,
                                    static_cast<int32_t>(b.size()));
  if (r == UCOL_LESS) return -1;
  if (r == UCOL_GREATER) return 1;
  return caseSensitive ? ByteOrder(a, b) : 0;
}

// The collation elements ICU gives each byte's character, read from ICU once. Per level, a
// byte's nonzero weights are packed first to last from the low byte of a number; a primary
// weight is replaced by its rank among all the bytes' primary weights, so that it fits a byte.
// A text's elements are its characters' elements one after another, except where ICU contracts
// a character with the one before it: the later characters of a contraction, and those whose
// elements do not fit the tables, are troubled, and texts holding one are left to ICU.
struct tByteWeights {
  using tLevel = std::array<std::uint32_t, 256>;
  tLevel Primary{}, Secondary{}, Tertiary{};
  std::string Troubled;
};

using tElements = std::vector<std::uint32_t>;

struct ElementsCloser {
  void operator()(UCollationElements* e) const { ucol_closeElements(e); }
};

tElements ElementsOf(char16_t character) {
  UErrorCode status = U_ZERO_ERROR;
  const UChar text = character;
  std::unique_ptr<UCollationElements, ElementsCloser> elements(
      ucol_openElements(Collator(true), &text, 1, &status));
  tElements out;
  for (int32_t e; U_SUCCESS(status) && (e = ucol_next(elements.get(), &status)) != UCOL_NULLORDER;)
    out.push_back(static_cast<std::uint32_t>(e));
  if (U_FAILURE(status)) CollatorFailure("cannot read collation elements", status);
  return out;
}

// A continuation carries the rest of a weight too wide for one element; the case bits of a
// first element are never both set.
bool FitsTables(const tElements& elements) {
  return elements.size() <= 4 &&
         std::none_of(elements.begin(), elements.end(), [](auto e) { return (e & 0xC0) == 0xC0; });
}

void Pack(std::uint32_t& packed, std::uint32_t weight) {
  if (weight == 0) return;
  int shift = 0;
  while (packed >> shift & 0xFF) shift += 8;
  packed |= weight << shift;
}

// Marks the characters after the first of every contraction (and prefix context) that
// Windows-1251 text can hold.
void MarkContractions(std::array<bool, 256>& troubled) {
  std::map<char16_t, unsigned char> byteOf;
  for (int b = 0; b < 256; ++b)
    byteOf.emplace(Win1251Characters()[b], static_cast<unsigned char>(b));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<USet, decltype(&uset_close)> contractions(uset_openEmpty(), uset_close);
  ucol_getContractionsAndExpansions(Collator(true), contractions.get(), nullptr, true, &status);
  if (U_FAILURE(status)) CollatorFailure("cannot read contractions", status);
  for (int32_t i = 0; i < uset_getItemCount(contractions.get()); ++i) {
    std::u16string text;
    auto read = [&] {
      UChar32 first, last;
      status = U_ZERO_ERROR;
      return uset_getItem(contractions.get(), i, &first, &last,
                          reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                          &status);
    };
    text.resize(static_cast<size_t>(read())); // single characters (length 0) contract nothing
    if (!text.empty()) read();
    if (U_FAILURE(status)) CollatorFailure("cannot read a contraction", status);
    if (std::all_of(text.begin(), text.end(), [&](char16_t c) { return byteOf.count(c) > 0; }))
      for (size_t k = 1; k < text.size(); ++k) troubled[byteOf[text[k]]] = true;
  }
}

tByteWeights ReadByteWeights() {
  std::array<tElements, 256> elements;
  std::array<bool, 256> troubled{};
  std::vector<std::uint32_t> primaries;
  for (int b = 0; b < 256; ++b) {
    const char16_t character = Win1251Characters()[b];
    elements[b] = ElementsOf(character);
    // A character that combines with the one before may be reordered with it.
    troubled[b] = !FitsTables(elements[b]) ||
                  u_getIntPropertyValue(character, UCHAR_LEAD_CANONICAL_COMBINING_CLASS) != 0;
    for (std::uint32_t e : elements[b])
      if (e >> 16) primaries.push_back(e >> 16);
  }
  MarkContractions(troubled);
  std::sort(primaries.begin(), primaries.end());
  primaries.erase(std::unique(primaries.begin(), primaries.end()), primaries.end());
  auto rank = [&](std::uint32_t e) -> std::uint32_t {
    if (e >> 16 == 0) return 0;
    return static_cast<std::uint32_t>(
        std::lower_bound(primaries.begin(), primaries.end(), e >> 16) - primaries.begin() + 1);
  };
  tByteWeights weights;
  for (int b = 0; b < 256; ++b) {
    if (std::any_of(elements[b].begin(), elements[b].end(), [&](auto e) { return rank(e) > 255; }))
      troubled[b] = true;
    if (troubled[b]) {
      weights.Troubled += static_cast<char>(b);
      continue;
    }
    for (std::uint32_t e : elements[b]) {
      Pack(weights.Primary[b], rank(e));
      Pack(weights.Secondary[b], e >> 8 & 0xFF);
      Pack(weights.Tertiary[b], e & 0x3F); // without the case bits, as ICU compares
    }
  }
  return weights;
}

// The tables of the collator that CollationTables.inc was written from.
#include "CollationTables.inc"

using tCollatorVersion = std::array<std::uint8_t, U_MAX_VERSION_LENGTH>;

tCollatorVersion CollatorVersion() {
  tCollatorVersion version;
  ucol_getVersion(Collator(true), version.data());
  return version;
}

// Reading the tables from ICU takes milliseconds at every start, most of them spent listing
// ICU's contractions; a collator of the version they were written from gives the same.
const tByteWeights& Weights() {
  static const tByteWeights weights =
      CollatorVersion() == BuiltInVersion
          ? tByteWeights{BuiltInPrimary, BuiltInSecondary, BuiltInTertiary,
                         std::string(BuiltInTroubled)}
          : ReadByteWeights();
  return weights;
}

// One level's table as CollationTables.inc writes it.
std::string LevelSource(std::string_view name, const tByteWeights::tLevel& level) {
  std::string out = fmt::format("constexpr tByteWeights::tLevel {} = {{\n", name);
  for (size_t b = 0; b < level.size(); b += 8) {
    out += "   ";
    for (size_t k = b; k < b + 8; ++k) out += fmt::format(" {:#010x},", level[k]);
    out += '\n';
  }
  return out + "};\n";
}

bool Untroubled(std::string_view text) {
  for (char c : Weights().Troubled)
    if (text.find(c) != std::string_view::npos) return false;
  return true;
}

// Hands out one level's weights of a text's bytes, then 0.
class tWeightReader {
public:
  tWeightReader(std::string_view text, const tByteWeights::tLevel& level)
      : Begin(reinterpret_cast<const unsigned char*>(text.data())), At(Begin),
        End(Begin + text.size()), Level(level) {}

  std::uint32_t Next() {
    while (Pending == 0) {
      if (At == End) return 0;
      Pending = Level[*At++];
    }
    std::uint32_t weight = Pending & 0xFF;
    Pending >>= 8;
    return weight;
  }

  // How many bytes gave the weights handed out.
  size_t BytesRead() const { return static_cast<size_t>(At - Begin); }

private:
  const unsigned char* Begin;
  const unsigned char* At;
  const unsigned char* End;
  const tByteWeights::tLevel& Level;
  std::uint32_t Pending = 0;
};

int CompareLevel(std::string_view a, std::string_view b, const tByteWeights::tLevel& level) {
  tWeightReader x(a, level), y(b, level);
  for (;;) {
    std::uint32_t wa = x.Next(), wb = y.Next();
    if (wa != wb) return wa < wb ? -1 : 1;
    if (wa == 0) return 0;
  }
}

// Untroubled texts only. Equal leading bytes give equal weights at every level, so only what
// follows them is compared.
int CompareByWeights(std::string_view a, std::string_view b, bool caseSensitive) {
  const size_t same = CommonPrefix(a, b);
  a.remove_prefix(same);
  b.remove_prefix(same);
  const tByteWeights& weights = Weights();
  if (int c = CompareLevel(a, b, weights.Primary)) return c;
  if (int c = CompareLevel(a, b, weights.Secondary)) return c;
  if (!caseSensitive) return 0;
  if (int c = CompareLevel(a, b, weights.Tertiary)) return c;
  return ByteOrder(a, b);
}

// U+FFFF has a primary weight above every other character's: the texts whose primary weights
// begin with those of prefix are exactly those from prefix to prefix + U+FFFF.
bool PrimariesBeginWithByCollator(std::string_view text, std::string_view prefix) {
  thread_local std::u16string wt, wp;
  const UChar* ut = Decode(text, wt);
  Decode(prefix, wp);
  wp += u'\uFFFF';
  auto compare = [&](const UChar* a, size_t na, const UChar* b, size_t nb) {
    return ucol_strcoll(Collator(UCOL_PRIMARY), a, static_cast<int32_t>(na), b,
                        static_cast<int32_t>(nb));
  };
  const UChar* up = reinterpret_cast<const UChar*>(wp.data());
  return compare(up, prefix.size(), ut, text.size()) != UCOL_GREATER &&
         compare(ut, text.size(), up, wp.size()) != UCOL_GREATER;
}

} // namespace

int CompareTexts(std::string_view a, std::string_view b, bool caseSensitive) {
  if (a == b) return 0;
  if (Untroubled(a) && Untroubled(b)) return CompareByWeights(a, b, caseSensitive);
  return CompareByCollator(a, b, caseSensitive);
}

tCollationHead CollationHead(std::string_view text) {
  if (!Untroubled(text)) return tCollationHead::None();
  tWeightReader primaries(text, Weights().Primary);
  tCollationHead head;
  for (int i = 0; i < 8; ++i) head.High = head.High << 8 | primaries.Next();
  for (int i = 0; i < 8; ++i) head.Low = head.Low << 8 | primaries.Next();
  return head;
}

int CompareTexts(std::string_view a, tCollationHead headA, std::string_view b, tCollationHead headB,
                 bool caseSensitive) {
  if (headA.Usable() && headB.Usable() && headA != headB) return headA < headB ? -1 : 1;
  if (a == b) return 0;
  if (!headA.Usable() || !headB.Usable()) return CompareByCollator(a, b, caseSensitive);
  return CompareByWeights(a, b, caseSensitive);
}

tPrimaryPrefix::tPrimaryPrefix(std::string_view prefix)
    : Prefix(prefix), InTables(Untroubled(prefix)) {
  if (!InTables) return;
  tWeightReader primaries(prefix, Weights().Primary);
  std::uint32_t weight = 0;
  for (int n = 0; n < 16 && (weight = primaries.Next()) != 0; ++n) {
    std::uint64_t& half = n < 8 ? Head.High : Head.Low;
    std::uint64_t& bytes = n < 8 ? HeadBytes.High : HeadBytes.Low;
    const int shift = 8 * (7 - n % 8);
    half |= std::uint64_t{weight} << shift;
    bytes |= std::uint64_t{0xFF} << shift;
  }
}

bool tPrimaryPrefix::Begins(std::string_view text, tCollationHead head) const {
  const bool headsPart =
      InTables && head.Usable() &&
      ((head.High & HeadBytes.High) != Head.High || (head.Low & HeadBytes.Low) != Head.Low);
  return !headsPart && Begins(text);
}

// Equal leading bytes give equal weights, so only what follows them is read.
bool tPrimaryPrefix::Begins(std::string_view text) const {
  const size_t same = CommonPrefix(text, Prefix);
  tWeightReader primaries(text.substr(same), Weights().Primary);
  tWeightReader expected(Prefix.substr(same), Weights().Primary);
  bool begins = true;
  for (std::uint32_t weight; begins && (weight = expected.Next()) != 0;)
    begins = primaries.Next() == weight;
  // Only the bytes read decide, and the one after them, which a contraction may join to them.
  if (InTables && Untroubled(text.substr(0, same + primaries.BytesRead() + 1))) return begins;
  return PrimariesBeginWithByCollator(text, Prefix);
}

// Weights are never 0, which therefore ends a level.
bool CaseFreeKey(std::string_view text, std::string& key) {
  if (!Untroubled(text)) return false;
  key.clear();
  for (const tByteWeights::tLevel* level : {&Weights().Primary, &Weights().Secondary}) {
    tWeightReader weights(text, *level);
    for (std::uint32_t weight; (weight = weights.Next()) != 0;) key += static_cast<char>(weight);
    key += '\0';
  }
  return true;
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

std::string ByteWeightTablesSource() {
  const tByteWeights weights = ReadByteWeights();
  const tCollatorVersion version = CollatorVersion();
  std::string troubled;
  for (char c : weights.Troubled)
    troubled += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
  return fmt::format(
      "// Written by ByteWeightTablesSource from ICU's root collator of this version.\n"
      "constexpr std::array<std::uint8_t, U_MAX_VERSION_LENGTH> BuiltInVersion = "
      "{{{}}};\n{}{}{}constexpr std::string_view BuiltInTroubled{{\"{}\", {}}};\n",
      fmt::join(version, ", "), LevelSource("BuiltInPrimary", weights.Primary),
      LevelSource("BuiltInSecondary", weights.Secondary),
      LevelSource("BuiltInTertiary", weights.Tertiary), troubled, weights.Troubled.size());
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
