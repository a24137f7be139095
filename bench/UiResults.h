#pragma once
// The figures of the units-page benchmarks (vorkant-ui-bench), which run in a program of their
// own on Qt; bench/run hands them over in the benchmark library's JSON output.

#include <filesystem>
#include <string>
#include <vector>

namespace vorkant::bench {

struct tUiRun {
  std::string Name; // as registered, with the arguments: "OpenUnitsPage/10000"
  double Nanoseconds = 0;
  double CpuNanoseconds = 0;
};

// The timed runs of the file, in their order; aggregates of repetitions and failed runs are left
// out. An empty file holds none.
std::vector<tUiRun> ReadUiResults(const std::filesystem::path& json);

} // namespace vorkant::bench
