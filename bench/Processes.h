#pragma once
// Programs run whole, as a user starts them: each a child process timed on the wall clock from
// its start to its end, with the peak of its resident memory as the kernel counts it. Two jobs
// compared run in pairs, in turns, so that what else the machine does weighs on both alike.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorkant::bench {

struct tCommand {
  std::vector<std::string> Arguments{};   // the program, searched on PATH, then its arguments
  std::filesystem::path WorkingFolder{};  // empty for the benchmark's own
  std::filesystem::path Input{};          // read as standard input; empty for none
  std::filesystem::path Output{};         // standard output written there; empty for none
  std::vector<std::string> Environment{}; // "NAME=value", set on top of the benchmark's own
  int WorstStatus = 0;                    // the highest exit status that is no failure
};

struct tProcessFigures {
  double Seconds = 0;
  std::int64_t PeakBytes = 0; // the largest of the commands'
};

// The descriptor on which vorkant-bench-spawn writes what it measured of the program it ran:
// "STATUS SECONDS PEAK_BYTES", or "error ERRNO" when the program cannot start.
inline constexpr int SpawnFiguresDescriptor = 3;

// A program built beside the running one.
std::filesystem::path ProgramBeside(const std::string& name);

// Runs the commands one after the other, each through vorkant-bench-spawn beside the running
// program; a failure throws with what the command wrote on its
// standard error.
tProcessFigures RunCommands(const std::vector<tCommand>& commands);

struct tJob {
  std::vector<tCommand> Commands{};
  std::function<void()> Prepare{}; // before every run, out of its time, e.g. removing its output
};

// Medians over the runs after one run to warm the caches.
struct tMedians {
  double Seconds = 0;
  std::int64_t PeakBytes = 0;
};

tMedians MeasureAlone(const tJob& job, int runs);

struct tPairedMedians {
  tMedians Measured;
  double ReferenceSeconds = 0;
  double Ratio = 0; // the median of the pairs' ratios, measured to reference
};

// The two jobs in turns, the measured one first in every other pair.
tPairedMedians MeasurePaired(const tJob& measured, const tJob& reference, int pairs);

} // namespace vorkant::bench
