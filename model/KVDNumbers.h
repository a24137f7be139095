#pragma once
// Number texts of the game tables: reading and writing integers and reals with "." as the
// decimal separator whatever the locale. Every reader here is strict: a text either is a whole
// number of the kind asked for, or it raises EConvertError naming the text.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorkant {

// An integer text: leading blanks (spaces only), an optional "+" or "-", then decimal digits or
// hexadecimal digits after "$", "x" or "0x" (either case; the sign comes before the prefix).
// Nothing may follow. The signed value must fit 32 bits, hexadecimal texts included: "$80000000"
// is refused rather than wrapped to a negative number, while "-$80000000" is the least integer.
std::int32_t StrToInt(std::string_view text);
// As StrToInt, answering false instead of raising; value is left untouched on failure.
bool TryStrToInt(std::string_view text, std::int32_t& value);

// A real text: leading blanks, an optional sign, digits with an optional "." and fraction (either
// side of the "." may be empty, not both: ".5" and "5." are numbers), an optional exponent ("E" or
// "e", an optional sign, digits), trailing blanks. No "inf", "nan", hexadecimal or "," forms.
// A magnitude a double cannot hold, too large or non-zero below the least denormal, is refused.
double StrToFloat(std::string_view text);
// As StrToFloat, answering false instead of raising; value is left untouched on failure.
bool TryStrToFloat(std::string_view text, double& value);

// Plain decimal, "-" for negative values.
std::string IntToStr(std::int32_t value);

// The general number format: value rounded to `precision` significant digits (half up in
// magnitude, from its 18-digit decimal form), written in fixed form, or in scientific form with
// an exponent of at least `exponentDigits` digits when the decimal exponent is above `precision`
// or below -3. Precision is taken within 1..18. A value that is not finite has no such text and
// raises EConvertError: a table must never receive "inf" or "nan".
std::string FormatGeneral(double value, int precision, int exponentDigits);
// The general number format with `precision` digits when that text reads back as the very value,
// else with the fewest more digits that do, so that no written value loses precision.
std::string FormatGeneralExact(double value, int precision, int exponentDigits);

// The nearest integer, a half going to the even neighbour (2.5 -> 2, -2.5 -> -2). Values beyond
// the 32-bit range (infinities included) saturate to its ends; NaN gives 0.
std::int32_t RoundHalfEven(double value);

} // namespace vorkant
