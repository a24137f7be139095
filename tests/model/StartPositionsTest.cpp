/*
 * Writes small start position files and checks what ScanStartPositions makes of them in a data
 * set: declarations fill the faction and region lists, and other lines replace the names of table
 * and string files. A second scan of the same object shows what is started anew and what stays.
 * The refusal tests use a fresh data set for each bad line and expect an exception that leaves
 * lists and names as they were. The structure description is held to the rule of one file per
 * entry as well, when the data set is constructed.
 */
#include "Codec.h"
#include "KVDStruc.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const std::filesystem::path Structure =
    std::filesystem::path(VORKANT_FIXTURES) / "struc" / "kvdstruc.ini";

// Copies the entries into a vector, so that a whole list, order and duplicates included, is
// compared in one expectation and printed when it differs.
std::vector<std::string> Items(const tStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i));
  return out;
}

} // namespace

TEST(StartPositions, DeclarationsFillTheListsInFileOrder) {
  TempDir dir;
  auto file = dir.Path() / "c.txt";
  WriteFile(file, "; campaign\r\n"
                  "DeclareFaction:: \"west\"\r\n"
                  "DeclareFaction:: \"west\"\r\n"
                  "  DeclareFaction:: \"indented\"\r\n"
                  "DeclareFaction:: \"\"\r\n"
                  "DeclareLandRegion:: \"hills\" ; rest\r\n"
                  "RegionSpecificFile:: \"regions_b.txt\"\r\n"
                  "FactionSpecificFile:: \"factions_b.txt\"\r\n"
                  "Prodfiles:: \"units_b.txt\" \"buildings_b.txt\"\r\n");
  tKVDStructureData data(Structure);
  data.ScanStartPositions(file);
  // The first two entries come from the structure description, the rest from the file. The
  // repeated west is kept twice, the indented line is not taken as a declaration, and the empty
  // name still gives an entry, "=". List texts are in Windows-1251, hence the conversion.
  EXPECT_EQ(Items(data.List(ListFactions)),
            (std::vector<std::string>{Utf8ToWin1251("none=Никто"), Utf8ToWin1251("all=Все"),
                                      "west=", "west=", "="}));
  // The text after the closing quote is not part of the name.
  EXPECT_EQ(Items(data.List(ListRegions)), (std::vector<std::string>{"hills="}));
  EXPECT_EQ(data.StringFileName(LocRegionStrings), "regions_b.txt");
  EXPECT_EQ(data.StringFileName(LocFactionStrings), "factions_b.txt");
  EXPECT_EQ(data.TableFileName(TableUnits), "units_b.txt");
  EXPECT_EQ(data.TableFileName(TableBuildings), "buildings_b.txt");

  // A later scan starts the lists again and keeps file names it does not set.
  WriteFile(file, "Prodfiles:: \"only_units.txt\"\r\n");
  data.ScanStartPositions(file);
  // Two are left, none and all, since the new file declares no faction.
  EXPECT_EQ(data.List(ListFactions).Count(), 2);
  EXPECT_EQ(data.List(ListRegions).Count(), 0);
  // A Prodfiles line sets both names, units first and buildings second. With a single name the
  // second becomes empty; it does not stay buildings_b.txt.
  EXPECT_EQ(data.TableFileName(TableBuildings), "");
  EXPECT_EQ(data.StringFileName(LocRegionStrings), "regions_b.txt");
}

TEST(StartPositions, FileNamesMustStayInsideTheirFolder) {
  // A climb out of the folder, a backslash, a bare ".." and an absolute path. The last stands
  // second on its line, so both names of Prodfiles have to be checked.
  const char* hostile[] = {
      "Prodfiles:: \"../../etc/passwd\" \"b.txt\"\r\n", "RegionSpecificFile:: \"sub\\\\r.txt\"\r\n",
      "FactionSpecificFile:: \"..\"\r\n", "Prodfiles:: \"u.txt\" \"/abs/b.txt\"\r\n"};
  for (const char* line : hostile) {
    TempDir dir;
    // The good declaration comes first, so a scan that stored lines as it read them would leave
    // three factions instead of two.
    WriteFile(dir.Path() / "c.txt", std::string("DeclareFaction:: \"x\"\r\n") + line);
    tKVDStructureData data(Structure);
    EXPECT_THROW(data.ScanStartPositions(dir.Path() / "c.txt"), EConvertError) << line;
    EXPECT_EQ(data.List(ListFactions).Count(), 2) << "nothing changed";
    EXPECT_EQ(data.TableFileName(TableUnits), "units.txt");
  }
  tKVDStructureData data(Structure);
  // The name of the start position file itself obeys the same rule. A file that cannot be read is
  // a different error, EInOutError.
  EXPECT_THROW(data.StartPositionPath("/game", "../c.txt"), EConvertError);
  EXPECT_THROW(data.ScanStartPositions("/nonexistent/c.txt"), EInOutError);
}

// A save writes one file per table and string file: two of them on one file would lose one.
TEST(StartPositions, TwoTablesOrStringFilesOnOneFileAreRefused) {
  // Supplies the entry names that the messages are expected to quote, so the cases do not spell
  // them out.
  tKVDStructureData names(Structure);
  const tStringList& tables = names.List(ListTableFiles);
  const tStringList& strings = names.List(ListStringFiles);
  // In the first case both names come from the line itself; in the others a new name meets one the
  // data set already has, such as s19.txt, the region strings' default. The mixed case of
  // Projectiles.TXT is deliberate: the clash must be found in that spelling too.
  struct Case {
    const char* line;
    std::string first, second; // the entries named
  } cases[] = {
      {"Prodfiles:: \"units.txt\" \"units.txt\"", std::string(tables.NameAt(TableBuildings)),
       std::string(tables.NameAt(TableUnits))},
      {"Prodfiles:: \"Projectiles.TXT\" \"buildings.txt\"",
       std::string(tables.NameAt(TableProjectiles)), std::string(tables.NameAt(TableUnits))},
      {"RegionSpecificFile:: \"s05.txt\"", std::string(strings.NameAt(5)),
       std::string(strings.NameAt(LocRegionStrings))},
      {"FactionSpecificFile:: \"s19.txt\"", std::string(strings.NameAt(LocRegionStrings)),
       std::string(strings.NameAt(LocFactionStrings))},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir.Path() / "c.txt", std::string("DeclareFaction:: \"x\"\r\n") + c.line + "\r\n");
    tKVDStructureData data(Structure);
    try {
      data.ScanStartPositions(dir.Path() / "c.txt");
      ADD_FAILURE() << c.line << ": not refused";
    } catch (const EConvertError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(PathText(dir.Path() / "c.txt")), std::string::npos) << message;
      // The message names the two entries in a fixed order, so first and second cannot be swapped
      // in a case.
      EXPECT_NE(message.find("\"" + c.first + "\" and "), std::string::npos) << message;
      EXPECT_NE(message.find("\"" + c.second + "\" are both"), std::string::npos) << message;
    }
    EXPECT_EQ(data.List(ListFactions).Count(), 2) << "nothing changed";
    EXPECT_EQ(data.TableFileName(TableUnits), "units.txt");
    EXPECT_EQ(data.StringFileName(LocRegionStrings), "s19.txt");
  }

  // The structure description itself may not do it either.
  TempDir dir;
  std::string structure = ReadFile(Structure);
  // Puts two entries on s03.txt. Both texts are 8 characters long, so the rest of the description
  // stays as it was. If the fixture no longer held "=s04.txt", replace would throw out_of_range
  // and the test would fail here.
  structure.replace(structure.find("=s04.txt"), 8, "=s03.txt");
  WriteFile(dir.Path() / "kvdstruc.ini", structure);
  try {
    tKVDStructureData data(dir.Path() / "kvdstruc.ini");
    ADD_FAILURE() << "not refused";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("kvdstruc.ini: the string file"), std::string::npos)
        << e.what();
  }
}
