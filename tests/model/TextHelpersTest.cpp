/*
 * Checks the helpers that pick, trim, search and echo text, and the Windows-1251 conversions,
 * mostly with tables of inputs and expected results. A conversion must either keep the text
 * exactly or throw.
 */
#include "TextHelpers.h"

#include "Codec.h"
#include "Errors.h"

#include <gtest/gtest.h>

using namespace vorkant;

// Fields are numbered from 1 and empty ones are not counted: with a, b, an empty field and c,
// number 3 is "c". A number past the last field gives "".
TEST(TextHelpers, DelimitedFieldSkipsEmptyFields) {
  struct Case {
    const char* text;
    int n;
    char delimiter;
    const char* field;
  } cases[] = {
      {"a=b=c", 2, '=', "b"}, {"a==b", 2, '=', "b"}, {"=x", 1, '=', "x"},
      {"name=", 2, '=', ""},  {"a=b", 3, '=', ""},   {"a\tb\t\tc", 3, '\t', "c"},
      {"", 1, '\t', ""},      {"", 4, '\t', ""},     {"one", 1, '=', "one"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelimitedField(c.text, c.n, c.delimiter), c.field) << c.text;
}

// The first quoted part wins, and an opening quote that is not closed yields "". Trimming takes
// control characters such as 0x01 along with blanks.
TEST(TextHelpers, QuotedPartAndTrim) {
  EXPECT_EQ(QuotedPart("[\"abc\"]"), "abc");
  EXPECT_EQ(QuotedPart("{\"x y\"} more \"z\""), "x y");
  EXPECT_EQ(QuotedPart("@[\"x\"]"), "x");
  EXPECT_EQ(QuotedPart("{\"a"), "");
  EXPECT_EQ(QuotedPart("none"), "");
  EXPECT_EQ(TrimBlanks(" \t\x01 a b \r\n"), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(TextHelpers, ContainsTextIgnoreCaseCoversCyrillic) {
  EXPECT_TRUE(ContainsTextIgnoreCase("zAbz", "ab"));
  EXPECT_TRUE(ContainsTextIgnoreCase(Utf8ToWin1251("Большой щит"), Utf8ToWin1251("ЩИТ")));
  EXPECT_TRUE(ContainsTextIgnoreCase(Utf8ToWin1251("ёлка"), Utf8ToWin1251("Ё")));
  EXPECT_FALSE(ContainsTextIgnoreCase("abc", "abd"));
}

// Eighty characters pass whole; at 81 the value is cut to 80 and the single byte 0x85 marks the
// cut. The zero byte case passes a length, because the string would otherwise end at that byte.
TEST(TextHelpers, EchoedValueIsCutAndShowsByteZero) {
  const std::string eighty(80, 'v');
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {eighty, eighty},
      {eighty + "w", eighty + "\x85"},
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(EchoedValue(value), shown) << value;
}

TEST(Codec, Windows1251RoundTripsAndRefusesWhatItLacks) {
  std::string bytes = "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9 \xA8";
  EXPECT_EQ(Win1251ToUtf8(bytes), "Привет № Ё");
  EXPECT_EQ(Utf8ToWin1251("Привет № Ё"), bytes);
  try {
    Utf8ToWin1251("日本");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "the character U+65E5 cannot be written in Windows-1251");
  }
  EXPECT_THROW(Utf8ToWin1251("\xFF"), EConvertError);
  // Every byte comes back as it was, but one the converter leaves unassigned (U+FFFD), which
  // the code page cannot write.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::u16string read = DecodeWin1251(byte);
    if (read == u"\uFFFD")
      EXPECT_THROW(EncodeWin1251(read), EConvertError);
    else
      EXPECT_EQ(EncodeWin1251(read), byte) << b;
  }
}
