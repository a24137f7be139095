#include "KVDNumbers.h"

#include "Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace vorkant {

namespace {

std::string_view TrimLeadingBlanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Removes one leading "+" or "-"; true for "-".
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Removes a hexadecimal prefix; the base of the digits that follow.
int TakeBasePrefix(std::string_view& text) {
  static constexpr std::string_view HexPrefixes[] = {"$", "x", "X", "0x", "0X"};
  for (std::string_view prefix : HexPrefixes) {
    if (text.starts_with(prefix)) {
      text.remove_prefix(prefix.size());
      return 16;
    }
  }
  return 10;
}

// Up to nine decimal digits and nothing else, the form nearly every integer cell has: read
// without the general path, to the same value.
std::optional<std::int32_t> ParsePlainDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  if (auto plain = ParsePlainDigits(text)) return plain;
  text = TrimLeadingBlanks(text);
  bool negative = TakeSign(text);
  int base = TakeBasePrefix(text);
  // Unsigned, so that from_chars refuses a second sign.
  std::uint32_t magnitude = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
  if (error != std::errc() || stop != end) return std::nullopt;
  std::int64_t value = negative ? -std::int64_t{magnitude} : std::int64_t{magnitude};
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseFloat(std::string_view text) {
  text = TrimTrailingBlanks(TrimLeadingBlanks(text));
  bool negative = TakeSign(text);
  // from_chars would also take a second sign, "inf" and "nan"; a number proper starts with a
  // digit or the point. Hexadecimal is not read in the general format, and overflow fails.
  if (text.empty() || (text.front() != '.' && (text.front() < '0' || text.front() > '9')))
    return std::nullopt;
  double magnitude = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, magnitude, std::chars_format::general);
  if (error != std::errc() || stop != end) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

// Digits a written real can carry; a value is first taken to this many, then rounded.
constexpr int MaxPrecision = 18;

// A rounded non-zero magnitude as 0.d1d2... times 10 to the power Exponent: Digits holds the
// significant digits, d1 not zero, without trailing zeros.
struct Significand {
  std::string Digits;
  int Exponent;
};

Significand RoundToSignificant(double magnitude, int precision) {
  char buffer[32];
  char* end = std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::scientific,
                            MaxPrecision - 1)
                  .ptr;
  std::string_view text(buffer, end - buffer); // d.ddddddddddddddddde+XX
  std::size_t e = text.find('e');
  std::string digits(1, text[0]);
  digits += text.substr(2, e - 2);
  std::string_view power = text.substr(e + 1);
  if (power.front() == '+') power.remove_prefix(1);
  int exponent = 0;
  std::from_chars(power.data(), power.data() + power.size(), exponent);

  // Half up in magnitude: the first dropped digit decides.
  std::size_t kept = precision;
  bool carry = kept < digits.size() && digits[kept] >= '5';
  digits.resize(kept);
  for (std::size_t i = kept; carry && i-- > 0;) {
    carry = digits[i] == '9';
    digits[i] = carry ? '0' : digits[i] + 1;
  }
  if (carry) {
    digits.insert(0, 1, '1');
    ++exponent;
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent + 1};
}

std::string WriteScientific(const Significand& s, int exponentDigits) {
  std::string text = s.Digits.substr(0, 1);
  if (s.Digits.size() > 1) text += "." + s.Digits.substr(1);
  text += 'E';
  int power = s.Exponent - 1;
  if (power < 0) text += '-';
  std::string powerText = IntToStr(std::abs(power));
  if (std::ssize(powerText) < exponentDigits) text.append(exponentDigits - powerText.size(), '0');
  return text + powerText;
}

std::string WriteFixed(const Significand& s) {
  if (s.Exponent <= 0) return "0." + std::string(-s.Exponent, '0') + s.Digits;
  std::size_t whole = s.Exponent;
  if (s.Digits.size() <= whole) return s.Digits + std::string(whole - s.Digits.size(), '0');
  return s.Digits.substr(0, whole) + "." + s.Digits.substr(whole);
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
  if (auto value = ParseInt(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  auto parsed = ParseInt(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

double StrToFloat(std::string_view text) {
  if (auto value = ParseFloat(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool TryStrToFloat(std::string_view text, double& value) {
  auto parsed = ParseFloat(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

std::string IntToStr(std::int32_t value) {
  char buffer[16];
  return std::string(buffer, std::to_chars(buffer, std::end(buffer), value).ptr);
}

std::string FormatGeneral(double value, int precision, int exponentDigits) {
  if (!std::isfinite(value)) throw EConvertError("a value that is not finite has no number text");
  if (value == 0) return "0";
  precision = std::clamp(precision, 1, MaxPrecision);
  Significand s = RoundToSignificant(std::abs(value), precision);
  bool scientific = s.Exponent > precision || s.Exponent < -3;
  std::string text = scientific ? WriteScientific(s, exponentDigits) : WriteFixed(s);
  return value < 0 ? "-" + text : text;
}

std::string FormatGeneralExact(double value, int precision, int exponentDigits) {
  std::string text = FormatGeneral(value, precision, exponentDigits);
  for (int p = precision + 1; p <= MaxPrecision && StrToFloat(text) != value; ++p)
    text = FormatGeneral(value, p, exponentDigits);
  return text;
}

std::int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double nearest = std::round(value); // halves away from zero
  // At a half, the even neighbour is twice the nearest integer to half the value.
  if (std::abs(value - std::trunc(value)) == 0.5) nearest = 2 * std::round(value / 2);
  return static_cast<std::int32_t>(std::clamp(nearest,
                                              double{std::numeric_limits<std::int32_t>::min()},
                                              double{std::numeric_limits<std::int32_t>::max()}));
}

} // namespace vorkant
