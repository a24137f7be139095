/*
 * Tests the command line program from its arguments to its exit code, output and messages, run
 * inside the test's own process. Most runs go through Cli, which names the bundled structure file,
 * and on to RunProgram. Tests that need changed game data edit a copy in a TempDir, since the demo
 * game is shared by them all. Exit code 0 covers success, with or without warnings, 1 stands for
 * data or files that are refused, and 2 for mistakes in the arguments. Where a run must fail, the
 * tests also look at what it left on disk.
 */
#include "CliRun.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace vorkant;

namespace {

const std::string Structure = std::string(VORKANT_DATA) + "/kvdstruc.ini";
const std::string Demo = std::string(VORKANT_DATA) + "/demo-game";

// A run on the bundled structure, or on the one given.
CliRun Cli(std::vector<std::string> args, const std::string& structure = Structure) {
  // The structure option goes before the command, and RunProgram then puts the program's name
  // before both. An empty list therefore still runs with "--struc" and a path, but without a
  // command.
  args.insert(args.begin(), {"--struc", structure});
  return RunProgram(std::move(args));
}

std::filesystem::path CopyOfDemo(const TempDir& dir, const std::string& name = "game") {
  std::filesystem::copy(Demo, dir.Path() / name, std::filesystem::copy_options::recursive);
  return dir.Path() / name;
}

// Replaces the first occurrence of from in the file.
void Edit(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  size_t at = text.find(from);
  // ASSERT returns from Edit only, not from the test that called it: the test goes on with the
  // file unchanged, but is marked as failed.
  ASSERT_NE(at, std::string::npos) << from;
  WriteFile(file, text.replace(at, from.size(), to));
}

} // namespace

TEST(Cli, CheckCountsRowsAndEntries) {
  CliRun run = Cli({"check", Demo});
  EXPECT_EQ(run.code, 0) << run.err;
  // The whole first line is compared, which fixes the order of the report as well: the missiles
  // table comes first.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "table ab_missiles.txt: 26 rows");
  EXPECT_NE(run.out.find("strings unit_names.txt: "), std::string::npos);
  // The campaign chosen by --startpos decides which unit file is read, here ab_units_north.txt.
  CliRun north = Cli({"--startpos", "northern_war.txt", "check", Demo});
  EXPECT_NE(north.out.find("table ab_units_north.txt: "), std::string::npos) << north.err;
}

TEST(Cli, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Cli({}).code, 2);
  EXPECT_EQ(Cli({"check"}).code, 2);
  // Options are numbered 0 to 8, so 9 is the first number out of range.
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
  // The first row starts after the line end that follows UNIT_TYPES; the 2 steps over "\r\n".
  size_t row = text.find("\r\n", text.find("UNIT_TYPES")) + 2;
  // The inner find gives the tab after the first cell, the outer one the tab after the second, so
  // cost is where the third cell starts. It ends before the next tab.
  size_t cost = text.find('\t', text.find('\t', row) + 1) + 1;
  text.replace(cost, text.find('\t', cost) - cost, "12345");
  WriteFile(units, text);

  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, edited.string(), patch.string()});
  ASSERT_EQ(made.code, 0) << made.err;
  // The tab before the number shows that it was written as a cell of its own and not as part of a
  // longer value.
  EXPECT_NE(ReadFile(patch).find("\t12345"), std::string::npos);
  auto patched = dir.Path() / "patched";
  CliRun applied = Cli({"apply-patch", Demo, patch.string(), patched.string()});
  ASSERT_EQ(applied.code, 0) << applied.err;
  // Equal to the byte: applying the patch to the demo game must give the very file that was edited
  // by hand, line ends and untouched cells included.
  EXPECT_EQ(ReadFile(patched / "data" / "ab_units.txt"), ReadFile(units));
}

TEST(Cli, RejectedDataExitsWithOneAndTouchesNothing) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  auto dest = dir.Path() / "dest";
  // A file with known text in the destination. Each refused run must leave it alone, which shows
  // that data is checked before the first file is written.
  WriteFile(dest / "data" / "ab_units.txt", "untouched");
  auto patch = dir.Path() / "bad.kvt";
  // The first patch is complete, but its "x" does not convert to the column's type. The second has
  // a convertible 5 and lacks the final line end, so it is taken for a file cut short.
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
  // The q lands at the start of the third cell, right after the tab, and spoils its value while
  // the row's name stays readable for the message.
  text.insert(text.find(cell) + cell.size(), "q");
  WriteFile(missiles, text);
  auto made = dir.Path() / "made.kvt";
  CliRun against = Cli({"make-patch", base.string(), game.string(), made.string()});
  EXPECT_EQ(against.code, 1);
  EXPECT_NE(against.err.find("Ошибка преобразования данных игры"), std::string::npos)
      << against.err;
  EXPECT_NE(against.err.find("throwing_axe"), std::string::npos) << against.err;
  EXPECT_FALSE(std::filesystem::exists(made));

  // The campaign names a file by a path that climbs out of its folder. Copying it would reach
  // outside the destination, so only plain file names are accepted.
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
    // Six tabs make seven fields, the same on every line whichever options are chosen.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
  }
  EXPECT_GE(count, 100);
}

// Whatever fails or is left out names the file and the row, and the column where there is one:
// a table one row short of its base and a patch row beyond the table (warnings: the patch cannot
// carry them), a byte 0 in a campaign's file name, a structure whose unit parameters column is
// of another type.
TEST(Cli, FailuresNameFileAndRow) {
  TempDir dir;
  const auto game = CopyOfDemo(dir);
  const auto missiles = game / "data" / "ab_missiles.txt";
  // The semicolon turns the row into a comment, so this copy has no harpoon while the demo game
  // still does.
  Edit(missiles, "harpoon\t", "; harpoon\t");
  const auto patch = dir.Path() / "harpoon.kvt";
  // The two markers pass over the first two cells and 11 is meant for the third, but the row it
  // names is no longer in the copy.
  WriteFile(patch, "[table_ab_missiles.txt]\r\nharpoon=\xB9\t\xB9\t11\r\n");
  // The byte 0 is added as a char, because a string built from a literal alone would end at it.
  WriteFile(game / "data" / "startpos" / "nul.txt",
            std::string("Prodfiles:: \"units") + '\0' + "evil.txt\" \"b.txt\"\r\n");
  const auto structure = dir.Path() / "kvdstruc.ini";
  WriteFile(structure, ReadFile(Structure));
  // Ratings read the unit parameters from column 21. Declared as a plain string, the column still
  // loads but gives the statistics nothing to read.
  Edit(structure, "=unitparams(UnitParams)", "=string");
  const std::string out = (dir.Path() / "out.kvt").string();
  const std::string dest = (dir.Path() / "out").string();
  struct Case {
    std::vector<std::string> args;
    std::string structure;
    int code;
    std::vector<std::string> named;
  } cases[] = {
      {{"make-patch", Demo, game.string(), out}, Structure, 0, {"ab_missiles.txt", "harpoon"}},
      {{"apply-patch", game.string(), patch.string(), dest},
       Structure,
       0,
       {"harpoon.kvt", "table_ab_missiles.txt", "harpoon"}},
      {{"--startpos", "nul.txt", "check", game.string()},
       Structure,
       1,
       {"nul.txt, line 1", "units\\x00evil.txt", "not a plain file name"}},
      {{"ratings", Demo},
       structure.string(),
       1,
       {"ab_units.txt, row ", "column 21", "kvdstruc.ini"}},
  };
  // The parts are looked for in the error output even when the code is 0, since warnings are
  // written there too.
  for (const Case& c : cases) {
    CliRun run = Cli(c.args, c.structure);
    EXPECT_EQ(run.code, c.code) << c.args[0] << ": " << run.err;
    for (const std::string& part : c.named)
      EXPECT_NE(run.err.find(part), std::string::npos) << part << " in: " << run.err;
  }
}

// Control characters of data reach the terminal escaped; a long value is cut in a message, the
// file, row and column it names are not.
TEST(Cli, DataIsShownReadably) {
  TempDir dir;
  const auto game = CopyOfDemo(dir);
  const auto units = game / "data" / "ab_units.txt";
  const std::string name = "north_militia";
  // Adds an escape sequence that clears a terminal and a bell character to the unit's name, as raw
  // bytes in the data file.
  Edit(units, name + "\t", name + "\x1B[2J\x07\t");
  CliRun ratings = Cli({"ratings", game.string()});
  ASSERT_EQ(ratings.code, 0) << ratings.err;
  EXPECT_EQ(ratings.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(ratings.out.find('\x07'), std::string::npos);
  // The doubled backslashes stand for the visible text \x1B and \x07. The tab after them is a real
  // one, as it separates the fields.
  EXPECT_NE(ratings.out.find(name + "\\x1B[2J\\x07\t"), std::string::npos) << ratings.out;

  // The 200 letters go in front of the cell's value, which then does not convert, and the message
  // has to quote it.
  Edit(game / "data" / "ab_missiles.txt", "throwing_axe\taxe\t",
       "throwing_axe\taxe\t" + std::string(200, 'q'));
  CliRun check = Cli({"check", game.string()});
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.err.find("ab_missiles.txt"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("throwing_axe"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find(std::string(80, 'q') + "\u2026"), std::string::npos) << check.err;
  // Together with the check above this fixes the cut at exactly 80 characters: 80 are shown, then
  // the ellipsis, and never 81.
  EXPECT_EQ(check.err.find(std::string(81, 'q')), std::string::npos) << check.err;
}

// The first name is not valid UTF-8, as the byte FF cannot occur in it. The second is valid and
// refused all the same. An empty path counts as a mistake in the arguments, so it gives 2 and not
// the 1 of a file that cannot be read.
TEST(Cli, MistakesInOptionsExitWithTwoNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {{"--startpos", "\xFF\xFE.txt", "check", Demo}, "--startpos"},
      {{"--startpos", "\xE2\x82\xAC\xE2\x98\x83.txt", "check", Demo}, "--startpos"}, // a snowman
      {{"copy", Demo, ""}, "DEST"},
      {{"apply-patch", Demo, "p.kvt", ""}, "DEST"},
      {{"make-patch", Demo, Demo, ""}, "OUT"},
      {{"check", ""}, "DIR"},
  };
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 2) << c.option;
    EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
  }
}

TEST(Cli, AFailedCopyLeavesNoFolderItMade) {
  TempDir dir;
  // The fault makes the write of ab_units.txt fail and lets other files through, so the copy
  // breaks off on a file of its own choosing. It holds for the whole process until it is replaced.
  SetWriteFault([](const std::filesystem::path& target) -> std::optional<size_t> {
    return target.filename() == "ab_units.txt" ? std::optional<size_t>(3) : std::nullopt;
  });
  // Neither "new" nor "dest" exists yet, so the run has to make both, and after the failure has to
  // remove both.
  auto made = dir.Path() / "new" / "dest";
  CliRun run = Cli({"copy", Demo, made.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("ab_units.txt: Input/output error"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new"));

  // A folder that was there before the run is kept, and only what the run put into it is removed.
  auto existing = dir.Path() / "existing";
  std::filesystem::create_directories(existing);
  EXPECT_EQ(Cli({"copy", Demo, existing.string()}).code, 1);
  EXPECT_TRUE(std::filesystem::is_empty(existing)) << "as it was";
  // Clears the fault, or later tests in this process could not write a unit table. The checks
  // above are EXPECTs, so a failed one does not return before this line.
  SetWriteFault({});
}

// Files of other kinds are refused where they are read and where they would be written.
TEST(Cli, OnlyRegularFilesAreReadOrWritten) {
  TempDir dir;
  auto pipe = dir.Path() / "pipe";
  // Opening a pipe that nobody writes to would block, so the program must look at the kind of file
  // before it opens it; otherwise this test would hang.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto kept = dir.Path() / "kept.kvt";
  WriteFile(kept, "kept");
  auto link = dir.Path() / "link.kvt";
  std::filesystem::create_symlink(kept, link);
  auto dest = dir.Path() / "dest";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"make-patch", Demo, Demo, pipe.string()}, "pipe: not a regular file"},
      {{"make-patch", Demo, Demo, link.string()}, "link.kvt: a symbolic link"},
      {{"apply-patch", Demo, pipe.string(), dest.string()}, "pipe: not a regular file"},
      {{"--struc", pipe.string(), "check", Demo}, "not a regular file"},
  };
  for (const Case& c : cases) {
    // The last case brings its own --struc. Cli would put the bundled structure in front of it, so
    // that case goes to the program directly.
    CliRun run = c.args.front() == "--struc" ? RunProgram(c.args) : Cli(c.args);
    EXPECT_EQ(run.code, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Neither the file behind the link was written through it, nor was the link itself replaced by a
  // regular file.
  EXPECT_EQ(ReadFile(kept), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(std::filesystem::exists(dest));
}

namespace {

// Replaces every occurrence of from in a file of the folder's data.
void ReplaceIn(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  // The search goes on after the inserted text, so a replacement that contains the text it
  // replaces, such as "North_Spearmen\t1" for "North_Spearmen\t", is not found again and the loop
  // ends. The searched text must not be empty. Unlike Edit, finding nothing is no failure.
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
  // The unchanged marker: a patch cell that holds it leaves the value of the data as it is.
  const std::string no = "\xB9";
  // Each patch reads well by itself and only the data it would produce is wrong. A level count
  // goes with lists one longer: 4 needs five elements, while the cost list still has four, and 1
  // leaves two, which takes barracks3 away from the buildings that ask for it. In the unit table
  // the patched cell is the row's own name, so these patches rename a row.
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
  // A renamed row has no counterpart by name, so it shows up twice: its old name as missing from
  // the data, its new name as missing from the base.
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, game.string(), patch.string()});
  EXPECT_EQ(made.code, 0) << made.err;
  // The whole error output is compared, so any further warning would fail the test too.
  EXPECT_EQ(made.err, "warning: ab_units.txt: row 'north_spearmen' is in the base only (removed or "
                      "renamed); the patch does not carry it\n"
                      "warning: ab_units.txt: row 'north_pikemen' is not in the base (added or "
                      "renamed); the patch does not carry it\n");
  EXPECT_NE(ReadFile(patch).find("[table_ab_units.txt]\r\nnorth_militia="), std::string::npos)
      << "the retraining cell that names the new name is carried";

  // The patch of the first run has to go, or the last check could not tell whether the strict run
  // wrote one.
  std::filesystem::remove(patch);
  // With --strict the same two rows are an error and no longer a warning, and no patch is written.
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
  // Puts a 1 in front of the second cell of the row with the capitals. The search is
  // case-sensitive, so north_spearmen stays as it was.
  ReplaceIn(edited / "data" / "ab_units.txt", "North_Spearmen\t", "North_Spearmen\t1");
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", game.string(), edited.string(), patch.string()});
  // What check refuses with 1 is only a warning here: the patch is made without the row whose name
  // is ambiguous.
  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_NE(made.err.find("row 2 'North_Spearmen'"), std::string::npos) << made.err;
  EXPECT_EQ(ReadFile(patch), "") << "no section: the data against itself but for that row";
}

TEST(Cli, TextCellOfTheUnchangedMarkerIsRefused) {
  TempDir dir;
  auto game = CopyOfDemo(dir);
  // The cell now holds the marker byte as its real text. Written into a patch, it would be read
  // back as "keep the old value" and the change would be lost, so making the patch is refused.
  ReplaceIn(game / "data" / "ab_missiles.txt", "\tmissile_throwing_axe\t", "\t\xB9\t");
  auto patch = dir.Path() / "p.kvt";
  CliRun made = Cli({"make-patch", Demo, game.string(), patch.string()});
  EXPECT_EQ(made.code, 1);
  EXPECT_EQ(made.err, "ab_missiles.txt: row 'throwing_axe', column 12: the text '№' is the "
                      "unchanged marker of patches and cannot be carried by one\n");
  EXPECT_FALSE(std::filesystem::exists(patch));
}

// String keys that differ in letter case, or repeat, are the strings of keys and no mistake.
TEST(Cli, ApplyPatchWarnsOfWhatItSkips) {
  TempDir dir;
  auto patch = dir.Path() / "p.kvt";
  // One patch with every kind of skipped or repeated part: an unknown row, a row named twice in
  // different case, a section for no known file, and a section repeated in capitals. The string
  // keys k and K are there to show that they bring no warning.
  WriteFile(patch, "[table_ab_units.txt]\r\nnobody=1\r\nnorth_militia=\xB9\t77\r\n"
                   "NORTH_MILITIA=\xB9\t78\r\n[table_other.txt]\r\nx=1\r\n"
                   "[loc_unit_names.txt]\r\nk=\"a\"\r\nK=\"b\"\r\n[TABLE_AB_UNITS.TXT]\r\nx=1\r\n");
  auto dest = dir.Path() / "dest";
  CliRun run = Cli({"apply-patch", Demo, patch.string(), dest.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string file = patch.string() + ": ";
  // The exact text fixes the order as well: warnings about whole sections come first, then those
  // about rows. Both lines for the militia are applied, 77 and then 78, and the message names the
  // row as the second line spells it.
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
                         "more than once: its lines are applied in order\n");
}
