// Files saved as UTF-8 or UTF-16 are refused naming the file and the encoding, not read as
// Windows-1251 mojibake; Windows-1251 and pure ASCII files read as before.
#include "Codec.h"
#include "Errors.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const std::filesystem::path DataFolder = VORKANT_DATA;
const std::filesystem::path Demo = DataFolder / "demo-game";

// UTF-16 of an ASCII text, little or big end first.
std::string Utf16(std::string_view ascii, bool littleEndian) {
  std::string out;
  for (char c : ascii) {
    out += littleEndian ? c : '\0';
    out += littleEndian ? '\0' : c;
  }
  return out;
}

} // namespace

TEST(ForeignEncodings, AreToldFromWindows1251) {
  const std::string russian = "[\"k\"]\r\n{\"Северный ополченец\"}\r\n";
  struct Case {
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"[table_ab_units.txt]\r\nx=\xB9\t5\r\n", ""}, // Windows-1251, "№" included
      {Utf8ToWin1251(russian), ""},
      {"plain ASCII\r\n", ""},
      {"", ""},
      // Windows-1251 bytes that pair up as UTF-8 signs, not letters (В and a no-break blank).
      {"\xC2\xA0", ""},
      {russian, "UTF-8"},
      {"x=\xE2\x84\x96\t5\r\n", "UTF-8"},              // "№" as UTF-8
      {"\xEF\xBB\xBF" + russian, "UTF-8"},             // with its byte-order mark
      {"Caf\xC3\xA9 \xD0\x9F\xEF\xF0\r\n", ""},        // broken UTF-8: Windows-1251 after all
      {"\xFF\xFE" + Utf16("[a]\r\n", true), "UTF-16"}, // byte-order marks
      {"\xFE\xFF" + Utf16("[a]\r\n", false), "UTF-16"},
      {Utf16("[table_ab_units.txt]\r\n", true), "UTF-16"}, // no mark
      {Utf16("[table_ab_units.txt]\r\n", false), "UTF-16"},
  };
  for (const Case& c : cases) EXPECT_EQ(ForeignEncoding(c.bytes), c.encoding) << c.bytes;
}

TEST(ForeignEncodings, DataFilesAndPatchesInThemAreRefusedNamingFileAndEncoding) {
  const std::string utf8Strings = "[\"north_militia_Singular\"]\r\n{\"Северный ополченец\"}\r\n";
  struct Case {
    const char* file; // in the data folder, or the patch
    std::string bytes;
    const char* encoding;
  } cases[] = {
      {"data/text/unit_names.txt", utf8Strings, "UTF-8"},
      {"data/text/unit_names.txt", "\xFF\xFE" + Utf16("[\"a\"]\r\n{\"b\"}\r\n", true), "UTF-16"},
      {"data/ab_missiles.txt", "; стрелы\r\n", "UTF-8"},
      {"p.kvt", "[loc_unit_names.txt]\r\nnorth_militia_Singular=\"Ополченец\"\r\n", "UTF-8"},
      {"p.kvt", Utf16("[table_ab_units.txt]\r\nnorth_militia=\xB9\t5\r\n", true), "UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    auto game = dir.Path() / "game";
    std::filesystem::copy(Demo, game, std::filesystem::copy_options::recursive);
    auto path = game / c.file;
    WriteFile(path, c.bytes);
    tKVDStructureData data(DataFolder / "kvdstruc.ini");
    try {
      data.LoadDirectory(game);
      data.LoadPatch(path);
      ADD_FAILURE() << "read";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(PathText(path)), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::string("it is ") + c.encoding + " text"),
                std::string::npos)
          << e.what();
    }
  }
}
