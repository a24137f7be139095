// vorkant-cli diagnose: the report on a fixture holding one problem of each kind, word for word
// in both formats; the demo game; the exit status.
#include "CliRun.h"
#include "TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = VORKANT_FIXTURES;
const std::string FixtureFolder = (Fixtures / "diagnose").string() + "/";
const std::string FixtureStructure = (Fixtures / "struc" / "kvdstruc.ini").string();

// The report of a run, the fixture folder left out of the places it names.
CliRun Report(const std::vector<std::string>& args) {
  CliRun run = RunProgram(args);
  for (size_t at; (at = run.out.find(FixtureFolder)) != std::string::npos;)
    run.out.erase(at, FixtureFolder.size());
  return run;
}

// With VORKANT_UPDATE_GOLDEN set, the report is written as the new golden one instead.
void ExpectGolden(const std::string& report, const std::string& name) {
  const std::filesystem::path golden = FixtureFolder + name;
  if (std::getenv("VORKANT_UPDATE_GOLDEN")) WriteFile(golden, report);
  EXPECT_EQ(report, ReadFile(golden)) << name;
}

} // namespace

TEST(Diagnose, ReportsEveryProblemOfTheFixture) {
  for (const char* format : {"text", "json"}) {
    CliRun run = Report({"--struc", FixtureStructure, "--startpos", "campaign.txt", "diagnose",
                         FixtureFolder + "game", "--format", format});
    EXPECT_EQ(run.code, 1) << run.err;
    ExpectGolden(run.out, std::string("game-report.") + (format[0] == 't' ? "txt" : "json"));
  }
}

TEST(Diagnose, ReportsWhatPatchesWouldNotApply) {
  for (const char* format : {"text", "json"}) {
    CliRun run = Report({"--struc", Structure, "diagnose", Demo, "--patch",
                         FixtureFolder + "patches/unknown-names.kvt", "--patch",
                         FixtureFolder + "patches/bad-cell.kvt", "--format", format});
    EXPECT_EQ(run.code, 1) << run.err;
    ExpectGolden(run.out, std::string("patch-report.") + (format[0] == 't' ? "txt" : "json"));
  }
}

TEST(Diagnose, DemoGameHasNoErrors) {
  for (std::vector<std::string> startpos :
       {std::vector<std::string>{}, std::vector<std::string>{"--startpos", "northern_war.txt"}}) {
    startpos.insert(startpos.begin(), {"--struc", Structure});
    startpos.insert(startpos.end(), {"diagnose", Demo});
    CliRun run = RunProgram(startpos);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find(": error: "), std::string::npos) << run.out;
  }
}

TEST(Diagnose, ExitStatusCountsErrorsAndOnRequestWarnings) {
  TempDir dir;
  const std::filesystem::path warned = dir.Path() / "warned";
  std::filesystem::copy(Demo, warned, std::filesystem::copy_options::recursive);
  // A name string whose unit is gone: a warning, nothing the load refuses.
  const std::filesystem::path names = warned / "data" / "text" / "unit_names.txt";
  WriteFile(names, ReadFile(names) + "[\"ghost_Singular\"]\r\n{\"Ghost\"}\r\n");
  struct Case {
    std::vector<std::string> Args;
    int Code;
  };
  const Case cases[] = {
      {{"diagnose", Demo}, 0},
      {{"diagnose", Demo, "--warnings-as-errors"}, 0},
      {{"diagnose", warned.string()}, 0},
      {{"diagnose", warned.string(), "--warnings-as-errors"}, 1},
      {{"diagnose", (dir.Path() / "no-such-folder").string()}, 1},
      {{"diagnose", Demo, "--format", "xml"}, 2},
      {{"diagnose", ""}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--struc", Structure};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    CliRun run = RunProgram(args);
    EXPECT_EQ(run.code, c.Code) << testing::PrintToString(c.Args) << "\n" << run.out << run.err;
  }
}
