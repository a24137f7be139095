#include "Processes.h"

#include "TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorkant::bench;

namespace {

constexpr std::int64_t Mebibyte = 1024 * 1024;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

tCommand Shell(const std::string& script, int worstStatus = 0) {
  return {.Arguments = {"sh", "-c", script}, .WorstStatus = worstStatus};
}

// A process that fills a buffer of 64 MiB.
tCommand Large() {
  return {.Arguments = {"dd", "if=/dev/zero", "of=/dev/null", "bs=64M", "count=1", "status=none"}};
}

tCommand Small() {
  return {.Arguments = {"true"}};
}

void RaiseOwnPeak(std::size_t bytes) {
  std::vector<char> ballast(bytes, 1);
  volatile char kept = ballast[bytes / 2];
  (void)kept;
}

} // namespace

TEST(Processes, CommandGetsItsInputOutputFolderAndEnvironment) {
  TempDir dir;
  std::ofstream(dir.Path() / "in.txt") << "input\n";
  tCommand command = Shell("cat; pwd; echo \"$VORKANT_PROBE $HOME\"");
  command.WorkingFolder = dir.Path();
  command.Input = dir.Path() / "in.txt";
  command.Output = dir.Path() / "out.txt";
  command.Environment = {"VORKANT_PROBE=set", "HOME=/elsewhere"};
  RunCommands({command});
  EXPECT_EQ(Read(dir.Path() / "out.txt"), "input\n" + dir.Path().string() + "\nset /elsewhere\n");
}

TEST(Processes, ExitStatusAboveTheWorstAllowedFailsWithTheErrorOutput) {
  EXPECT_NO_THROW(RunCommands({Shell("exit 1", 1)}));
  try {
    RunCommands({Shell("echo broken >&2; exit 2", 1)});
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos) << e.what();
  }
  EXPECT_THROW(RunCommands({Shell("kill -9 $$")}), std::runtime_error);
  EXPECT_THROW(RunCommands({{.Arguments = {"/nonexistent/program"}}}), std::runtime_error);
}

// Each figure is the child's own: a small process is given neither the peak of a large one run
// before it nor that of the program starting it.
TEST(Processes, PeakMemoryIsTheLargestOfTheCommandsOwn) {
  RaiseOwnPeak(128 * Mebibyte);
  EXPECT_LT(RunCommands({Small()}).PeakBytes, 16 * Mebibyte);
  EXPECT_GE(RunCommands({Large()}).PeakBytes, 64 * Mebibyte);
  EXPECT_LT(RunCommands({Small()}).PeakBytes, 16 * Mebibyte);
  EXPECT_GE(RunCommands({Small(), Large(), Small()}).PeakBytes, 64 * Mebibyte);
}

// The measured job goes first in every other pair, and its figures stay its own whichever ran
// first: with two pairs the median is the larger of two, which a swap would show.
TEST(Processes, PairsTakeTurnsAndKeepEachJobsFigures) {
  std::string order;
  const tJob measured{{Small()}, [&] { order += 'm'; }};
  const tJob reference{{Large()}, [&] { order += 'r'; }};
  const tPairedMedians medians = MeasurePaired(measured, reference, 2);
  EXPECT_EQ(order, "mr"
                   "mr"
                   "rm"); // a warming pair, then the two
  EXPECT_LT(medians.Measured.PeakBytes, 16 * Mebibyte);
  EXPECT_GT(medians.ReferenceSeconds, 0);
  EXPECT_GT(medians.Ratio, 0);
}
