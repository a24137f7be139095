/*
 * Looks up the names and description of a demo unit by key and string file, in the full structure
 * and in one cut short. A unit or a string file that is not there must give an empty text, not an
 * error.
 */
#include "Codec.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "UnitColumns.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const std::filesystem::path Structure = VORKANT_DATA "/kvdstruc.ini";
const std::filesystem::path Demo = VORKANT_DATA "/demo-game";

// Expected texts are written here in UTF-8 but compared byte by byte with Windows-1251 data, so
// they are converted first.
std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

} // namespace

TEST(UnitTexts, EachTextHasItsKeyAndStringFile) {
  tKVDStructureData data(Structure);
  data.LoadDirectory(Demo);
  struct Case {
    tUnitText text;
    const char* key;
    int file;
    const char* start;
  } cases[] = {
      {tUnitText::Singular, "north_militia_Singular", LocUnitNames, "Северный ополченец"},
      {tUnitText::Plural, "north_militia_Plural", LocUnitNames, "Северные ополченцы"},
      {tUnitText::Description, "north_militia_desc", LocUnitDescriptions,
       "Северные ополченцы. Наспех собранные"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(UnitTextKey("north_militia", c.text), c.key);
    EXPECT_EQ(UnitTextFile(c.text), c.file);
    EXPECT_TRUE(UnitText(data, "north_militia", c.text).starts_with(W(c.start)));
    EXPECT_EQ(UnitText(data, "nobody", c.text), "");
  }
}

TEST(UnitTexts, StringFileTheStructureLacksReadsAsEmpty) {
  // Only the first four string files: the descriptions (file 3) but not the names.
  TempDir dir;
  std::string ini = ReadFile(Structure);
  const std::string fourth = W("Описания юнитов=unit_descr.txt\r\n");
  const size_t cut = ini.find(fourth) + fourth.size();
  // Erases through the line end of the section's last entry; the + 2 takes in only the first of
  // the two line breaks found, so the blank line after the section stays.
  ini.erase(cut, ini.find("\r\n\r\n", cut) + 2 - cut);
  WriteFile(dir.Path() / "kvdstruc.ini", ini);
  tKVDStructureData data(dir.Path() / "kvdstruc.ini");
  data.LoadDirectory(Demo);
  // Fatal, because the empty name below proves nothing unless the cut really left four files.
  ASSERT_EQ(data.StringFileCount(), 4);
  EXPECT_EQ(UnitText(data, "north_militia", tUnitText::Plural), "");
  EXPECT_FALSE(UnitText(data, "north_militia", tUnitText::Description).empty());
}
