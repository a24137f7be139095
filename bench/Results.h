#pragma once
// The runs of one benchmark session sorted for the report: the timed runs by name with their
// references, the complexity fits, and the units-page figures from their own program.

#include "Registry.h"
#include "UiResults.h"

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorkant::bench {

using Run = benchmark::BenchmarkReporter::Run;

struct tResults {
  std::vector<const Run*> Timed;
  std::map<std::string, const Run*> ByName;
  std::vector<std::pair<const Run*, const Run*>> Fits; // big O and RMS
  std::vector<tUiRun> Ui;
};

tResults SortResults(const std::vector<Run>& runs, std::vector<tUiRun> ui);

// The registered name with the arguments, without the "/real_time" every run carries.
std::string NameOf(const Run& run);

// Per operation: wall-clock time, what a user waits, and processor time.
double Nanoseconds(const Run& run);
double CpuNanoseconds(const Run& run);

std::string Duration(double ns);

// "N lg N" and the like.
std::string ComplexityText(benchmark::BigO complexity);

// A floor or a tool; a whole-process measurement; neither is an operation of the floors table.
bool IsReference(const Run& run);
bool IsProcess(const Run& run);

// A counter of the run; none when the run did not set it.
std::optional<double> CounterValue(const Run& run, const char* counter);

// The run of that name, or of that kind of reference of it; null when it did not run.
const Run* Find(const tResults& results, const std::string& name);
const Run* Reference(const tResults& results, const std::string& name, tReferenceKind kind);

} // namespace vorkant::bench
