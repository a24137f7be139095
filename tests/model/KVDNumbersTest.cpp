#include "KVDNumbers.h"

#include "Errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vorkant;

namespace {

constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(KVDNumbers, StrToIntReadsDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"7", 7},
      {"+7", 7},
      {" 7", 7},
      {"   -7", -7},
      {"007", 7},
      {"-0", 0},
      {"$10", 16},
      {"x1F", 31},
      {"X1f", 31},
      {"0x10", 16},
      {"0X1f", 31},
      {"-$10", -16},
      // A sign comes before the prefix.
      {"+0xff", 255},
      {" -x1", -1},
      // Nine digits and more, and leading zeros beyond nine.
      {"999999999", 999999999},
      {"1000000000", 1000000000},
      {"0000000000012", 12},
      // The ends of the range.
      {"2147483647", IntMax},
      {"-2147483648", IntMin},
      {"$7FFFFFFF", IntMax},
      {"-$80000000", IntMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    std::int32_t value = 0;
    EXPECT_TRUE(TryStrToInt(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(KVDNumbers, StrToIntRefusesAnythingElse) {
  const char* texts[] = {
      "",           " ",           "-",          "+",     // no digits
      "$",          "0x",          "x",          "0x0x1", // a prefix without hexadecimal digits
      "7 ",         "\t7",         "7a",         "1 000", // more than a number
      "$1G",        "1.5",         "1e3",        "$ 1",   // not digits of the base
      "--7",        "+-7",         "- 7",        "$-10",  // misplaced signs
      "2147483648", "-2147483649", "4294967296",          // out of range
      "$80000000",  "$FFFFFFFF",                          // hexadecimal does not wrap
  };
  for (const char* text : texts) {
    EXPECT_THROW(StrToInt(text), EConvertError) << text;
    std::int32_t value = 42;
    EXPECT_FALSE(TryStrToInt(text, value)) << text;
    EXPECT_EQ(value, 42) << text;
  }
}

TEST(KVDNumbers, StrToFloatReadsPlainDecimals) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},
      {" 1.5 ", 1.5},
      {"-2.5", -2.5},
      {"+2.5", 2.5},
      {"007.50", 7.5},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1e+3", 1000},
      {"1.5e-2", 0.015},
      // Either side of the point may be empty.
      {".5", 0.5},
      {"5.", 5},
      {"-.5", -0.5},
      {"0", 0},
      {"7", 7},
      // Correctly rounded, down to the denormals and up to the largest double.
      {"0.1", 0.1},
      {"1e-310", 1e-310},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    double value = 0;
    EXPECT_TRUE(TryStrToFloat(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(KVDNumbers, StrToFloatRefusesAnythingElse) {
  const char* texts[] = {
      "",      "   ",    "-",      "+",     ".",     "e5", "1e", "1e+", // no digits
      "1.5.2", "1,5",    "1 5",    "1.5x",  "\t1.5",                    // more than a number
      "--1",   "+-1",    "- 1",                                         // misplaced signs
      "inf",   "nan",    "-inf",   "0x1p3", "$10",                      // other number forms
      "1e400", "-1e400", "1e-400",                                      // beyond a double
  };
  for (const char* text : texts) {
    EXPECT_THROW(StrToFloat(text), EConvertError) << text;
    double value = 42;
    EXPECT_FALSE(TryStrToFloat(text, value)) << text;
    EXPECT_EQ(value, 42) << text;
  }
}

TEST(KVDNumbers, ConversionErrorsQuoteTheText) {
  try {
    StrToInt("7 ");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'7 ' is not a valid integer value");
  }
  try {
    StrToFloat("1,5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
}

TEST(KVDNumbers, IntToStrIsPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(7), "7");
  EXPECT_EQ(IntToStr(-7), "-7");
  EXPECT_EQ(IntToStr(IntMax), "2147483647");
  EXPECT_EQ(IntToStr(IntMin), "-2147483648");
}

TEST(KVDNumbers, FormatGeneralWritesFixedOrScientific) {
  struct Case {
    double value;
    int precision;
    int exponentDigits;
    const char* text;
  } cases[] = {
      {0.5, 8, 3, "0.5"},
      {0.5, 8, 1, "0.5"},
      {100, 8, 3, "100"},
      {100, 8, 1, "100"},
      {0.0001, 8, 3, "0.0001"},
      {0.0001, 8, 1, "0.0001"},
      {5e-5, 8, 3, "5E-005"},
      {5e-5, 8, 1, "5E-5"},
      {1.5e9, 8, 3, "1.5E009"},
      {1.5e9, 8, 1, "1.5E9"},
      {1.0 / 3, 8, 3, "0.33333333"},
      {1.0 / 3, 8, 1, "0.33333333"},
      {0.125, 2, 1, "0.13"},
      {250, 2, 1, "2.5E2"},
      // Signs, zero and whole numbers.
      {0, 8, 3, "0"},
      {-0.0, 8, 3, "0"},
      {1, 8, 3, "1"},
      {-0.125, 2, 1, "-0.13"},
      {-100, 8, 3, "-100"},
      {-5e-5, 8, 1, "-5E-5"},
      {-1.5e9, 8, 3, "-1.5E009"},
      // Rounding up into a new digit moves the exponent, and with it the form.
      {99999999.4, 8, 3, "99999999"},
      {99999999.5, 8, 3, "1E008"},
      {9.95, 2, 1, "9.9"}, // the double lies below 9.95
      {9.96, 2, 1, "10"},
      {123456789, 8, 3, "1.2345679E008"},
      {12345678, 8, 3, "12345678"},
      {1e8, 8, 3, "1E008"},
      // The -3 border, before and after rounding.
      {0.000123, 8, 3, "0.000123"},
      {9.99e-5, 8, 3, "9.99E-005"},
      {9.99e-5, 2, 1, "0.0001"},
      // Rounding acts on the binary value, not on how its literal looks.
      {2.675, 3, 1, "2.67"},
      {0.15, 1, 1, "0.1"},
      // Exponents wider than W, and the ends of the double range.
      {1.5e-12, 8, 1, "1.5E-12"},
      {1e300, 8, 3, "1E300"},
      {std::numeric_limits<double>::max(), 8, 3, "1.7976931E308"},
      {std::numeric_limits<double>::denorm_min(), 8, 3, "4.9406565E-324"},
      // Precision is taken within 1..18.
      {0.25, 0, 1, "0.3"},
      {1.0000000000000002, 18, 1, "1.00000000000000022"},
      {1.0 / 3, 30, 1, "0.333333333333333315"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatGeneral(c.value, c.precision, c.exponentDigits), c.text)
        << c.value << " P=" << c.precision << " W=" << c.exponentDigits;
}

TEST(KVDNumbers, FormatGeneralWithSeventeenDigitsReadsBackExactly) {
  const double values[] = {0.1,
                           1.0 / 3,
                           2.0 / 3 * 1e-200,
                           123456.789e150,
                           -7.25e-5,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  for (double value : values) EXPECT_EQ(StrToFloat(FormatGeneral(value, 17, 1)), value) << value;
}

TEST(KVDNumbers, FormatGeneralExactAddsDigitsOnlyWhereTheValueNeedsThem) {
  struct Case {
    double value;
    int exponentDigits;
    const char* text;
  } cases[] = {
      {0.5, 3, "0.5"},                    // eight digits suffice: the usual text
      {1.5e9, 3, "1.5E009"},              // and the usual form
      {22.123456789, 1, "22.123456789"},  // eight digits would read back as 22.123457
      {1.0 / 3, 3, "0.3333333333333333"}, // the fewest digits that read back
      {123456789, 3, "123456789"},        // the form follows the precision used
      {-1.234567891e-7, 1, "-1.234567891E-7"},
      {std::numeric_limits<double>::denorm_min(), 3, "4.9406565E-324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGeneralExact(c.value, 8, c.exponentDigits), c.text) << c.value;
    EXPECT_EQ(StrToFloat(FormatGeneralExact(c.value, 8, c.exponentDigits)), c.value);
  }
}

TEST(KVDNumbers, FormatGeneralRefusesNonFiniteValues) {
  for (double value : {Infinity, -Infinity, NaN})
    EXPECT_THROW(FormatGeneral(value, 8, 3), EConvertError) << value;
}

TEST(KVDNumbers, RoundHalfEvenPicksTheEvenNeighbourAndSaturates) {
  struct Case {
    double value;
    std::int32_t rounded;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {0.49999999999999994, 0},
      {2.4999999999999996, 2},
      {2.5000000000000004, 3},
      {-7.3, -7},
      {7, 7},
      {2147483646.5, 2147483646},
      {2147483647.4, IntMax},
      {-2147483648.5, IntMin},
      {1e10, IntMax},
      {-1e10, IntMin},
      {Infinity, IntMax},
      {-Infinity, IntMin},
      {NaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}
