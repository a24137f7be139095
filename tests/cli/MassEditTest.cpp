// mass-edit on the demo game: each rule's folder must be the demo with exactly the expected cells
// changed, its patch applied to the demo must give the same files, and its dry run must list the
// changes and write nothing. Refused values and rules that do not read write nothing.
#include "CliRun.h"
#include "Codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vorkant;

namespace {

// A cell text of one row, before and after; texts are UTF-8 here.
struct tRowEdit {
  // Bare file name under the demo's data folder; Expected skips an edit whose name differs from
  // the table it is building.
  const char* File;
  // Text of the row's first cell. Expected looks for it right after a line break, so the first
  // line of a file cannot be named here.
  const char* Row;
  // The first match after the row's start is replaced, so a short number carries its neighbours
  // and tabs to pin down the cell: "\t5\t35\t22.5\t" rather than "5".
  const char* From;
  const char* To;
};

struct tMassEditCase {
  const char* Name;
  // Arguments that select and change cells; Command puts them between the demo folder and the
  // output.
  std::vector<std::string> Rule;
  // Made one after another on the same text, so one row may appear twice, as north_archers does
  // for its two columns.
  std::vector<tRowEdit> Expected;
};

// Some traced values: javelin's speed is round(22.5*11)/10 = round(247.5)/10 = 24.8, and
// west_scouts' column 2 is round(280*1.1/5)*5 = round(61.6)*5 = 310. The cap of 360 also lowers an
// upkeep that was above it, 405 to 360. The cases also show that table names and the ~ test ignore
// letter case, that a table can be given by its file name, and that changing an element of a
// parameter cell rewrites the whole cell with spaces inside the brackets.
const tMassEditCase Cases[] = {
    // Integers round halves to even: 52.5 -> 52, 5.5 -> 6, 10.5 -> 10 (unchanged).
    {"ScalesWithRounding",
     {"--table", "Projectiles", "--where", "[Вид] == \"javelin\"", "--set",
      "Дальность=[Дальность]*1.5", "--set", "Урон=[Урон]+0.5", "--set",
      "Скорость полёта=round([Скорость полёта]*11)/10"},
     {{"ab_missiles.txt", "javelin", "\t5\t35\t22.5\t", "\t6\t52\t24.8\t"},
      {"ab_missiles.txt", "heavy_javelin", "\t7\t30\t20\t", "\t8\t45\t22\t"},
      {"ab_missiles.txt", "dart", "\t3\t50\t28\t", "\t4\t75\t30.8\t"},
      {"ab_missiles.txt", "harpoon", "\t10\t60\t30\t", "\t10\t90\t33\t"}}},
    {"ConditionOnClassAndCulture",
     {"--table", "units", "--where", "[Класс] == 1 && [Культуры:west] && ![Юнит] ~ \"HEAVY\"",
      "--set", "2=round([2]*1.1/5)*5", "--set", "Содержание=min([Содержание]*1.1, 360)"},
     {{"ab_units.txt", "west_scouts", "\t280\t130\t", "\t310\t143\t"},
      {"ab_units.txt", "west_lancers", "\t550\t220\t", "\t605\t242\t"},
      {"ab_units.txt", "west_knights", "\t990\t350\t", "\t1090\t360\t"},
      {"ab_units.txt", "brennmark_gendarmes", "\t1230\t405\t", "\t1355\t360\t"},
      {"ab_units.txt", "osterholm_reiters", "\t1280\t435\t", "\t1410\t360\t"}}},
    {"TextsTestedAndSet",
     {"--table", "Units", "--where", "[Категория] != \"spear\" && [Юнит] ~ \"North_Arch\"", "--set",
      "Категория=\"melee\"", "--set", "Примечание=\"перевооружены\""},
     {{"ab_units.txt", "north_archers", "\tmissile\t", "\tmelee\t"},
      {"ab_units.txt", "north_archers", "модель временная", "перевооружены"}}},
    {"SetMemberAddedAndRemoved",
     {"--table", "ab_units.txt", "--where", "[Юнит] == \"south_spearmen\"", "--set",
      "Способности:square=1", "--set", "Способности:shieldwall=0"},
     {{"ab_units.txt", "south_spearmen", "\t\"shieldwall\"\t", "\tsquare\t"}}},
    {"ParameterElementChanged",
     {"--table", "Units", "--where", "[Юнит] == \"north_skirmishers\"", "--set",
      "Параметры:ammo=[Параметры:ammo]*2", "--set", "Параметры:missile=\"javelin\""},
     {{"ab_units.txt", "north_skirmishers",
       "\"width(10), depth(4), spacing(3), missile(dart), temper(calm), walk(6), trot(10), "
       "run(14), turn(4), accel(3), march(10), stamina(8), banner(32), livery(4), zoc(1), "
       "skill(2), charge(2), defence(2), armour(0), morale(3), ammo(10), rank(1), sight(40), "
       "hide(3)\"",
       "\"width( 10 ), depth( 4 ), spacing( 3 ), missile( javelin ), temper( calm ), walk( 6 ), "
       "trot( 10 ), run( 14 ), turn( 4 ), accel( 3 ), march( 10 ), stamina( 8 ), banner( 32 ), "
       "livery( 4 ), zoc( 1 ), skill( 2 ), charge( 2 ), defence( 2 ), armour( 0 ), morale( 3 ), "
       "ammo( 20 ), rank( 1 ), sight( 40 ), hide( 3 )\""}}},
};

// The output after the rule, as a user may write it: a --set takes one value.
std::vector<std::string> Command(const tMassEditCase& c, std::vector<std::string> output) {
  std::vector<std::string> args = {"mass-edit", Demo};
  args.insert(args.end(), c.Rule.begin(), c.Rule.end());
  args.insert(args.end(), output.begin(), output.end());
  return args;
}

// The file of the demo game with the edits of its rows made.
std::string Expected(const std::string& file, const std::vector<tRowEdit>& edits) {
  // Stays in the bytes of the file, Windows-1251, so the comparison with the written table is byte
  // for byte.
  std::string text = ReadFile(std::filesystem::path(Demo) / "data" / file);
  for (const tRowEdit& edit : edits) {
    if (edit.File != file) continue;
    // The line break before and the tab after make this match a whole first cell: "javelin" does
    // not stop at "heavy_javelin".
    const size_t row = text.find("\n" + Utf8ToWin1251(edit.Row) + "\t");
    const size_t at = text.find(Utf8ToWin1251(edit.From), row);
    EXPECT_NE(row, std::string::npos) << edit.Row;
    // The text has to start before the row's line ends, otherwise the match belongs to a later
    // row. Searching from row + 1 steps over the line break that opens the match.
    EXPECT_LT(at, text.find('\n', row + 1)) << edit.Row << ": " << edit.From;
    // The length is taken after conversion, because a Cyrillic letter is one byte in Windows-1251
    // and two in UTF-8; the UTF-8 length would cut into the cells that follow.
    text.replace(at, Utf8ToWin1251(edit.From).size(), Utf8ToWin1251(edit.To));
  }
  return text;
}

// Compared for every case, including the tables its rule does not name, so a change that strays
// into another table fails the test.
const char* const Tables[] = {"ab_units.txt", "ab_missiles.txt", "ab_buildings.txt"};

class MassEditCases : public testing::TestWithParam<tMassEditCase> {};

// The name becomes part of the test's name, so each case needs a unique one made of letters and
// digits only.
std::string CaseName(const testing::TestParamInfo<tMassEditCase>& c) {
  return c.param.Name;
}

} // namespace

// Runs one rule three times with different outputs. The folder from the first run is checked
// against Expected and then serves as the reference for the patch, and its summary line for the
// dry run.
TEST_P(MassEditCases, FolderPatchAndDryRunAgree) {
  const tMassEditCase& c = GetParam();
  TempDir dir;
  const auto dest = dir.Path() / "dest";
  const CliRun folder = Cli(Command(c, {dest.string()}));
  // Stops here on failure, since the later steps read this folder and this output.
  ASSERT_EQ(folder.code, 0) << folder.err;
  for (const char* table : Tables)
    EXPECT_EQ(ReadFile(dest / "data" / table), Expected(table, c.Expected)) << table;

  const auto patch = dir.Path() / "mass.kvt";
  const CliRun patchRun = Cli(Command(c, {"--patch", patch.string()}));
  ASSERT_EQ(patchRun.code, 0) << patchRun.err;
  const auto patched = dir.Path() / "patched";
  ASSERT_EQ(Cli({"apply-patch", Demo, patch.string(), patched.string()}).code, 0);
  // Expected has already vouched for dest, so equality with it is enough to show that the patch
  // carries the same changes.
  for (const char* table : Tables)
    EXPECT_EQ(ReadFile(patched / "data" / table), ReadFile(dest / "data" / table)) << table;

  const auto untouched = dir.Path() / "untouched";
  // A destination is given together with --dry-run, to show that the flag wins and the folder is
  // not even created.
  const CliRun dry = Cli(Command(c, {untouched.string(), "--dry-run"}));
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_FALSE(std::filesystem::exists(untouched));
  // Takes the last line of the dry run. The search starts at size - 2 to pass over the final line
  // break: in "a\nb\n" it finds the one at 1 and leaves "b\n". With a single line rfind gives
  // npos, and npos + 1 is 0, the whole output. That line must equal the folder run's one-line
  // summary with "; nothing written" put before its line break.
  EXPECT_EQ(dry.out.substr(dry.out.rfind('\n', dry.out.size() - 2) + 1),
            folder.out.substr(0, folder.out.size() - 1) + "; nothing written\n");
  for (const tRowEdit& edit : c.Expected)
    EXPECT_NE(dry.out.find(std::string("row \"") + edit.Row + "\""), std::string::npos) << edit.Row;
}

INSTANTIATE_TEST_SUITE_P(DemoGame, MassEditCases, testing::ValuesIn(Cases), CaseName);

TEST(MassEdit, DryRunListsRowColumnOldAndNew) {
  // With --dry-run neither DEST nor --patch is needed. The summary counts changes and selected
  // rows apart, which is why harpoon counts as a row but not as a change.
  const CliRun run =
      Cli({"mass-edit", Demo, "--dry-run", "--table", "Projectiles", "--where",
           "[Название] == \"javelin\" || [Название] == \"harpoon\"", "--set", "Урон=[Урон]+0.5"});
  EXPECT_EQ(run.code, 0) << run.err;
  // harpoon's 10.5 rounds back to 10: no change.
  EXPECT_EQ(run.out, "ab_missiles.txt: row \"javelin\", column 2 \"Урон\": \"5\" -> \"6\"\n"
                     "1 change in 2 selected rows; nothing written\n");

  std::vector<std::string> json = {"mass-edit",
                                   Demo,
                                   "--dry-run",
                                   "--format",
                                   "json",
                                   "--table",
                                   "Projectiles",
                                   "--where",
                                   "[Название] == \"javelin\"",
                                   "--set",
                                   "Урон=[Урон]+0.5"};
  // Both sides are parsed, so spacing and key order do not matter, but anything printed besides
  // the JSON would fail the parse. The cell values are strings even in a number column.
  EXPECT_EQ(nlohmann::json::parse(Cli(json).out),
            nlohmann::json::parse(R"({"rows": 1, "changes": [{"file": "ab_missiles.txt",
              "row": "javelin", "column": 2, "target": "Урон", "before": "5", "after": "6"}]})"));
}

TEST(MassEdit, RefusedValuesAreAllListedAndNothingIsWritten) {
  TempDir dir;
  const auto dest = dir.Path() / "dest";
  const auto patch = dir.Path() / "mass.kvt";
  // "DEST" is only a marker for the positional folder argument; the other value takes the --patch
  // branch. Both outputs must refuse alike.
  for (const std::string& output : {std::string("DEST"), std::string("--patch")}) {
    std::vector<std::string> args = {"mass-edit", Demo};
    if (output == "DEST")
      args.push_back(dest.string());
    else
      args.insert(args.end(), {"--patch", patch.string()});
    // Two rows times three --set values give the six errors below, listed row by row. The first
    // comes from 60*1e8 = 6000000000, above the 32-bit maximum of 2147483647.
    args.insert(args.end(),
                {"--table", "Units", "--where", "[Юнит] ~ \"north_sp\" || [Юнит] ~ \"north_ax\"",
                 "--set", "Численность=[Численность]*1e8", "--set", "Категория=\"cavalry\"",
                 "--set", "Способности:stakes=2"});
    const CliRun run = Cli(args);
    // Exit code 1 means the rule was read but its values were refused; a rule that cannot be read
    // gives 2.
    EXPECT_EQ(run.code, 1) << output;
    EXPECT_EQ(run.err,
              "error: ab_units.txt: row \"north_spearmen\", column 7 \"Численность\": value "
              "\"6000000000\" refused: is outside the range of a 32-bit integer\n"
              "error: ab_units.txt: row \"north_spearmen\", column 8 \"Категория\": value "
              "\"cavalry\" refused: does not convert to Значение из списка (Категории юнитов)\n"
              "error: ab_units.txt: row \"north_spearmen\", column 27 \"Способности:stakes\": "
              "value \"2\" refused: a set member is 1 (in) or 0 (out)\n"
              "error: ab_units.txt: row \"north_axemen\", column 7 \"Численность\": value "
              "\"5000000000\" refused: is outside the range of a 32-bit integer\n"
              "error: ab_units.txt: row \"north_axemen\", column 8 \"Категория\": value "
              "\"cavalry\" refused: does not convert to Значение из списка (Категории юнитов)\n"
              "error: ab_units.txt: row \"north_axemen\", column 27 \"Способности:stakes\": "
              "value \"2\" refused: a set member is 1 (in) or 0 (out)\n"
              "6 values refused; nothing written\n");
    EXPECT_TRUE(run.out.empty());
  }
  // Checked after both runs, so neither kind of output may leave anything behind.
  EXPECT_FALSE(std::filesystem::exists(dest));
  EXPECT_FALSE(std::filesystem::exists(patch));

  // A level a building does not have cannot be read or set.
  const CliRun levels = Cli({"mass-edit", Demo, dest.string(), "--table", "Buildings", "--where",
                             "[Постройка] == \"barracks\"", "--set", "Стоимость:7=1"});
  EXPECT_EQ(levels.code, 1);
  EXPECT_EQ(levels.err,
            "error: ab_buildings.txt: row \"barracks\", column 3 \"Стоимость:7\": value "
            "\"1\" refused: the cell has no element 7\n1 value refused; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(dest));
}

TEST(MassEdit, RulesThatDoNotReadAreUsageErrors) {
  struct tBadRule {
    std::vector<std::string> Args;
    // A fragment that has to occur somewhere in the error output, not the whole message.
    const char* Said;
  };
  // Each entry has one thing wrong. Where the condition is at fault, "2=1" is a valid --set that
  // lets the condition be the only cause.
  const tBadRule rules[] = {
      {{"--where", "all", "--set", "Нет такого=1"}, "ab_units.txt has no column \"Нет такого\""},
      {{"--where", "all", "--set", "Параметры:nothing=1"},
       "column 21 \"Параметры\" has no element \"nothing\""},
      {{"--where", "[Класс] == \"1\"", "--set", "2=1"}, "Класс holds numbers"},
      {{"--where", "[Категория] > 1", "--set", "2=1"}, "Категория holds text"},
      {{"--where", "[Класс] == 0 &&& 1", "--set", "2=1"}, "Unexpected token"},
      {{"--where", "[Класс", "--set", "2=1"}, "character 1: \"[\" without \"]\""},
      {{"--where", "all", "--set", "Категория=1"}, "it takes a text in quotes"},
      {{"--where", "all", "--set", "Параметры:skill=\"high\""}, "it takes a number"},
      {{"--where", "all", "--set", "Примечание"}, "is not COLUMN=VALUE"},
      {{"--where", "[Юнит] == \"日本\"", "--set", "2=1"}, "Windows-1251 can hold"},
  };
  for (const tBadRule& rule : rules) {
    // --dry-run spares the rule an output, so a missing destination cannot be what causes the exit
    // code 2.
    std::vector<std::string> args = {"mass-edit", Demo, "--dry-run", "--table", "Units"};
    args.insert(args.end(), rule.Args.begin(), rule.Args.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.code, 2) << rule.Said;
    EXPECT_NE(run.err.find(rule.Said), std::string::npos) << run.err;
  }
  EXPECT_EQ(Cli({"mass-edit", Demo, "--table", "Units", "--where", "all", "--set", "2=1"}).code,
            2); // neither DEST nor --patch
  // The message for an unknown table also lists the tables that can be named, each with its file.
  EXPECT_NE(
      Cli({"mass-edit", Demo, "--dry-run", "--table", "Towers", "--where", "all", "--set", "2=1"})
          .err.find("no table \"Towers\"; the tables: Projectiles (ab_missiles.txt)"),
      std::string::npos);
}
