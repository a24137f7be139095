/*
 * Tests the table of goals on made-up benchmark results, so every figure and verdict is known
 * beforehand. Small builders make runs as the benchmark library would report them. Row sends them
 * through SortResults and WriteGoals and picks one line out of the written table, so the tests see
 * sorting, judging and formatting together.
 */
#include "Goals.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace vorkant::bench;
using tRun = benchmark::BenchmarkReporter::Run;

namespace {

// With one iteration the accumulated time is also the time per iteration, so the seconds given are
// the whole measurement.
tRun Timed(const std::string& function, const std::string& args, double seconds) {
  tRun run;
  run.run_name.function_name = function;
  run.run_name.args = args;
  run.run_type = tRun::RT_Iteration;
  run.iterations = 1;
  run.real_accumulated_time = run.cpu_accumulated_time = seconds;
  run.time_unit = benchmark::kNanosecond;
  return run;
}

// An operation at that ratio to its floor.
std::vector<tRun> BesideFloor(const std::string& function, const std::string& args, double ratio) {
  // The floor takes 1 second, so the operation's seconds are the ratio itself: 5 against 1 reads
  // 5x. The two are paired by the "floor:" prefix and equal arguments.
  return {Timed(function, args, ratio), Timed("floor:" + function, args, 1)};
}

tRun WithCounters(tRun run, const std::map<std::string, double>& counters) {
  for (const auto& [name, value] : counters) run.counters[name] = value;
  return run;
}

// A complexity result is an aggregate without a time of its own: what counts is the fitted class,
// and the 0 seconds are only a filler.
tRun Fitted(const std::string& function, benchmark::BigO complexity) {
  tRun run = Timed(function, "", 0);
  run.run_type = tRun::RT_Aggregate;
  run.report_big_o = true;
  run.complexity = complexity;
  return run;
}

// The row of the goal whose text begins so.
std::string Row(const std::vector<tRun>& runs, const std::vector<tUiRun>& ui,
                const std::string& goal) {
  // The first line that begins with the goal wins, so where one goal's text begins another's, the
  // order of the table decides.
  std::ostringstream out;
  WriteGoals(out, SortResults(runs, ui));
  std::istringstream table(out.str());
  for (std::string line; std::getline(table, line);)
    if (line.starts_with("| " + goal)) return line;
  // Returned instead of an empty string so that a failed comparison names the goal it looked for.
  return "no row " + goal;
}

} // namespace

// An operation's goal takes the worst of its runs, whatever they work on, and no other
// operation's: save-unchanged is not save, load-one-sub-list is not load.
TEST(Goals, WorstRunOfTheOperationAtAnySizeAndOnAnySubject) {
  // The worst ratios are 5 of 2 and 5 for difference, 4 of 4 and 2 for apply, and 1.8 of 1.5 and
  // 1.8 for save. The 10 of save-unchanged would turn save's verdict to "not met" if it were
  // counted there.
  std::vector<tRun> runs;
  for (const auto& part :
       {BesideFloor("strings/difference", "1000", 2), BesideFloor("units/difference", "100000", 5),
        BesideFloor("strings/apply", "1000", 4), BesideFloor("patch/apply/x10", "", 2),
        BesideFloor("dataset/save/demo", "", 1.5), BesideFloor("dataset/save/x10", "", 1.8),
        BesideFloor("dataset/save-unchanged/x10", "", 10)})
    runs.insert(runs.end(), part.begin(), part.end());
  EXPECT_EQ(Row(runs, {}, "every */difference"),
            "| every */difference beside its floor (the worst) | 5x (units/difference/100000) | "
            "≤ 3x | not met |");
  EXPECT_EQ(Row(runs, {}, "every */apply"),
            "| every */apply beside its floor (the worst) | 4x (strings/apply/1000) | ≤ 3x | "
            "not met |");
  EXPECT_EQ(Row(runs, {}, "dataset/save"),
            "| dataset/save beside its floor (the worst) | 1.8x (dataset/save/x10) | ≤ 2x | met |");
}

// "At most" holds at the limit, "faster than" does not; a figure that did not run is not judged.
TEST(Goals, LimitsAtTheirEdgeAndFiguresNotMeasured) {
  const std::vector<tRun> runs = {
      WithCounters(Timed("process/make-patch/x10", "", 1), {{RatioCounter, 1}}),
      WithCounters(Timed("process/apply-patch/x10", "", 1), {{RatioCounter, 0.5}}),
      WithCounters(Timed("process/check/x50", "", 1),
                   {{PeakBytesCounter, 30e6}, {FileBytesCounter, 10e6}}),
      Fitted("units/load", benchmark::oN)};
  // UI times are in nanoseconds: 50e6 is the 50 ms that the table shows, exactly at the limit.
  const std::vector<tUiRun> ui = {{"OpenUnitsPage/10000", 50e6, 1}};
  const struct {
    const char* Goal;
    const char* Row;
  } cases[] = {
      {"process/make-patch/x10", "| 1x | < 1x | not met |"},
      {"process/apply-patch/x10", "| 0.5x | < 1x | met |"},
      {"process/check/x50: peak memory", "| 3x | ≤ 3x | met |"},
      {"process/check/x50: time", "| not measured | ≤ 3x | - |"},
      {"units/load: complexity", "| N | N | met |"},
      {"units page on 10^4 units, opened", "| 50 ms | ≤ 50 ms | met |"},
      {"units page on 10^4 units, sorted", "| not measured | ≤ 30 ms | - |"},
  };
  // Only the end of the line is compared: figure, limit and verdict. For the peak memory that is
  // 30e6 bytes over a file of 10e6, so 3x.
  for (const auto& c : cases) EXPECT_TRUE(Row(runs, ui, c.Goal).ends_with(c.Row)) << c.Goal;
}
