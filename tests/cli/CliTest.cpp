#include "CliCommands.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace vorkant;

namespace {

const std::string Structure = std::string(VORKANT_DATA) + "/kvdstruc.ini";
const std::string Demo = std::string(VORKANT_DATA) + "/demo-game";

struct CliRun {
  int code;
  std::string out, err;
};

CliRun Cli(std::vector<std::string> args) {
  args.insert(args.begin(), {"vorkant-cli", "--struc", Structure});
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

std::filesystem::path CopyOfDemo(const TempDir& dir) {
  std::filesystem::copy(Demo, dir.Path() / "game", std::filesystem::copy_options::recursive);
  return dir.Path() / "game";
}

} // namespace

TEST(Cli, CheckCountsRowsAndEntries) {
  CliRun run = Cli({"check", Demo});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "table ab_missiles.txt: 26 rows");
  EXPECT_NE(run.out.find("strings unit_names.txt: "), std::string::npos);
  CliRun north = Cli({"--startpos", "northern_war.txt", "check", Demo});
  EXPECT_NE(north.out.find("table ab_units_north.txt: "), std::string::npos) << north.err;
}

TEST(Cli, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Cli({}).code, 2);
  EXPECT_EQ(Cli({"check"}).code, 2);
  EXPECT_EQ(Cli({"ratings", Demo, "--options", "9"}).code, 2);
  EXPECT_EQ(Cli({"--help"}).code, 0);
}

TEST(Cli, CopyThenPatchRoundTrip) {
  TempDir dir;
  auto edited = dir.Path() / "edited";
  ASSERT_EQ(Cli({"copy", Demo, edited.string()}).code, 0);
  // An edit by hand: the first unit's recruit cost.
  auto units = edited / "data" / "ab_units.txt";
  std::string text = ReadFile(units);
  size_t row = text.find("\r\n", text.find("UNIT_TYPES")) + 2;
  size_t cost = text.find('\t', text.find('\t', row) + 1) + 1;
  text.replace(cost, text.find('\t', cost) - cost, "12345");
  WriteFile(units, text);

  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, edited.string(), patch.string()});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_NE(ReadFile(patch).find("\t12345"), std::string::npos);
  auto patched = dir.Path() / "patched";
  CliRun applied = Cli({"apply-patch", Demo, patch.string(), patched.string()});
  ASSERT_EQ(applied.code, 0) << applied.err;
  EXPECT_EQ(ReadFile(patched / "data" / "ab_units.txt"), ReadFile(units));
}

TEST(Cli, RejectedDataExitsWithOneAndTouchesNothing) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  auto dest = dir.Path() / "dest";
  WriteFile(dest / "data" / "ab_units.txt", "untouched");
  auto patch = dir.Path() / "bad.kvt";
  struct Case {
    const char* content;
    const char* message; // a part of what stderr says
  } cases[] = {
      {"[table_ab_missiles.txt]\r\nnone=\xB9\tx\r\n", "Ошибка преобразования данных игры"},
      {"[table_ab_missiles.txt]\r\nnone=\xB9\t5", "truncated"},
  };
  for (const Case& c : cases) {
    WriteFile(patch, c.content);
    CliRun run = Cli({"apply-patch", game.string(), patch.string(), dest.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(dest / "data" / "ab_units.txt"), "untouched");
  }
  CliRun missing =
      Cli({"apply-patch", game.string(), (dir.Path() / "none.kvt").string(), dest.string()});
  EXPECT_EQ(missing.code, 1);

  // A base whose cell does not convert: its message names the row, though the table read for
  // the comparison is gone by then.
  auto base = dir.Path() / "base";
  std::filesystem::copy(game, base, std::filesystem::copy_options::recursive);
  auto missiles = base / "data" / "ab_missiles.txt";
  std::string text = ReadFile(missiles);
  const std::string cell = "throwing_axe\taxe\t";
  text.insert(text.find(cell) + cell.size(), "q");
  WriteFile(missiles, text);
  auto made = dir.Path() / "made.kvt";
  CliRun against = Cli({"make-patch", base.string(), game.string(), made.string()});
  EXPECT_EQ(against.code, 1);
  EXPECT_NE(against.err.find("Ошибка преобразования данных игры"), std::string::npos)
      << against.err;
  EXPECT_NE(against.err.find("throwing_axe"), std::string::npos) << against.err;
  EXPECT_FALSE(std::filesystem::exists(made));

  WriteFile(game / "data" / "startpos" / "evil.txt", "Prodfiles:: \"../../x.txt\" \"b.txt\"\r\n");
  CliRun evil = Cli({"--startpos", "evil.txt", "copy", game.string(), dest.string()});
  EXPECT_EQ(evil.code, 1);
  EXPECT_NE(evil.err.find("is not a plain file name"), std::string::npos) << evil.err;
  EXPECT_EQ(ReadFile(dest / "data" / "ab_units.txt"), "untouched");
}

TEST(Cli, RatingsOfTroopsInTableOrder) {
  CliRun run = Cli({"ratings", Demo, "--options", "0,3,7"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
  }
  EXPECT_GE(count, 100);
}

namespace {

// Replaces every occurrence of from in a file of the folder's data.
void ReplaceIn(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  WriteFile(file, text);
}

} // namespace

TEST(Cli, PatchesThatWouldLeaveDataCheckRefusesWriteNothing) {
  TempDir dir;
  auto dest = dir.Path() / "dest";
  WriteFile(dest / "data" / "ab_units.txt", "untouched");
  auto patch = dir.Path() / "hand.kvt";
  const std::string no = "\xB9";
  struct Case {
    std::string content;
    const char* message; // a part of what stderr says
  } cases[] = {
      {"[table_ab_buildings.txt]\r\nbarracks=-1\r\n", "level count -1 is out of range"},
      // One more level, without the elements of the new level in the lists.
      {"[table_ab_buildings.txt]\r\nbarracks=4\t" + no + "\t\"a,b,c,d,e\"\r\n",
       "ab_buildings.txt, row 'barracks', column 3: '\"400,850,1400,2050\"' does not convert"},
      // Other buildings require barracks3.
      {"[table_ab_buildings.txt]\r\nbarracks=1\t" + no + "\t\"a,b\"\r\n",
       "ab_buildings.txt, row 'stables', column 5: '\"{ { farm2}, { farm3}, { barracks2}, { "
       "barracks3, farm4}}\"' does not convert"},
      // north_militia retrains as north_spearmen.
      {"[table_ab_units.txt]\r\nnorth_spearmen=north_pikemen\r\n",
       "ab_units.txt, row 'north_militia', column 43"},
      {"[table_ab_units.txt]\r\nnorth_axemen=north_Spearmen\r\n",
       "row 2 'north_Spearmen' has a name a patch cannot tell apart from that of row 1 "
       "'north_spearmen'"},
  };
  for (const Case& c : cases) {
    WriteFile(patch, c.content);
    CliRun run = Cli({"apply-patch", Demo, patch.string(), dest.string()});
    EXPECT_EQ(run.code, 1) << c.content;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(dest / "data" / "ab_units.txt"), "untouched");
  }
}

TEST(Cli, MakePatchReportsTheRowsItCannotCarry) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  // Renamed everywhere: the base, read with names of its own, still reads.
  ReplaceIn(game / "data" / "ab_units.txt", "north_spearmen", "north_pikemen");
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, game.string(), patch.string()});
  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(made.err, "warning: ab_units.txt: row 'north_spearmen' is in the base only (removed or "
                      "renamed); the patch does not carry it\n"
                      "warning: ab_units.txt: row 'north_pikemen' is not in the base (added or "
                      "renamed); the patch does not carry it\n");
  EXPECT_NE(ReadFile(patch).find("[table_ab_units.txt]\r\nnorth_militia="), std::string::npos)
      << "the retraining cell that names the new name is carried";

  std::filesystem::remove(patch);
  CliRun strict = Cli({"make-patch", "--strict", Demo, game.string(), patch.string()});
  EXPECT_EQ(strict.code, 1);
  EXPECT_NE(strict.err.find("--strict"), std::string::npos) << strict.err;
  EXPECT_FALSE(std::filesystem::exists(patch));
}

TEST(Cli, RowsNamedAlikeButForCaseAreReportedAndNeverAliased) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  ReplaceIn(game / "data" / "ab_units.txt", "north_axemen", "North_Spearmen");
  CliRun check = Cli({"check", game.string()});
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(check.err, "ab_units.txt: row 2 'North_Spearmen' has a name a patch cannot tell "
                       "apart from that of row 1 'north_spearmen' (they differ at most in letter "
                       "case)\n");

  // An edit of the second row: carried nowhere, least of all onto the first.
  auto edited = dir.Path() / "edited";
  std::filesystem::copy(game, edited, std::filesystem::copy_options::recursive);
  ReplaceIn(edited / "data" / "ab_units.txt", "North_Spearmen\t", "North_Spearmen\t1");
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", game.string(), edited.string(), patch.string()});
  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_NE(made.err.find("row 2 'North_Spearmen'"), std::string::npos) << made.err;
  EXPECT_EQ(ReadFile(patch), "") << "no section: the data against itself but for that row";
}

TEST(Cli, TextCellOfTheUnchangedMarkerIsRefused) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  ReplaceIn(game / "data" / "ab_missiles.txt", "\tmissile_throwing_axe\t", "\t\xB9\t");
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, game.string(), patch.string()});
  EXPECT_EQ(made.code, 1);
  EXPECT_EQ(made.err, "ab_missiles.txt: row 'throwing_axe', column 12: the text '№' is the "
                      "unchanged marker of patches and cannot be carried by one\n");
  EXPECT_FALSE(std::filesystem::exists(patch));
}

TEST(Cli, ApplyPatchWarnsOfWhatItSkips) {
  TempDir dir;
  auto patch = dir.Path() / "p.kvt";
  WriteFile(patch, "[table_ab_units.txt]\r\nnobody=1\r\nnorth_militia=\xB9\t77\r\n"
                   "NORTH_MILITIA=\xB9\t78\r\n[table_other.txt]\r\nx=1\r\n"
                   "[loc_unit_names.txt]\r\nk=\"a\"\r\nK=\"b\"\r\n[TABLE_AB_UNITS.TXT]\r\nx=1\r\n");
  auto dest = dir.Path() / "dest";
  CliRun run = Cli({"apply-patch", Demo, patch.string(), dest.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string file = patch.string() + ": ";
  EXPECT_EQ(run.err, "warning: " + file +
                         "[table_other.txt] names no table or string file of "
                         "the data: ignored\n"
                         "warning: " +
                         file +
                         "[TABLE_AB_UNITS.TXT] is given more than once: only "
                         "its first part is read\n"
                         "warning: " +
                         file +
                         "[table_ab_units.txt]: row 'nobody' is not in the "
                         "data: skipped\n"
                         "warning: " +
                         file +
                         "[table_ab_units.txt]: row 'NORTH_MILITIA' is named "
                         "more than once: its lines are applied in order\n"
                         "warning: " +
                         file +
                         "[loc_unit_names.txt]: the key 'K' is given more "
                         "than once\n");
}
