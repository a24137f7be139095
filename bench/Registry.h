#pragma once
// Every measured operation is registered beside the references it is judged against: its floor,
// the least work that does the same job, and where one exists the tool a modder would run
// instead. A reference's benchmark is named by its kind, a colon and the operation's name, so
// the report pairs "floor:strings/load/1000" with "strings/load/1000".

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorkant::bench {

using tBody = std::function<void(benchmark::State&)>;

enum class tReferenceKind { Floor, Tool };

struct tReference {
  tReferenceKind Kind;
  tBody Body;
  std::string Description; // one line for the report
};

// What every benchmark of one operation gets alike: arguments, unit, complexity.
using tSetup = std::function<void(benchmark::internal::Benchmark*)>;

void RegisterMeasured(const std::string& name, tBody body,
                      const std::vector<tReference>& references, const tSetup& setup);

// A measurement of whole programs, each started as a child process as often as it takes: one
// iteration whose time is the median of the measured program's runs, with the other figures
// in the counters below. The command lines are shown beside the figures.
struct tProcessCommands {
  std::string Measured;
  std::string Reference; // empty when nothing runs beside the measured program
};

void RegisterProcess(const std::string& name, tBody body, const tProcessCommands& commands);

// The whole-process measurements by name.
const std::map<std::string, tProcessCommands>& ProcessCommands();

// The counters of a whole-process measurement.
inline constexpr const char* ReferenceSecondsCounter = "reference_seconds";
inline constexpr const char* RatioCounter = "ratio"; // median of the pairs' ratios
inline constexpr const char* PeakBytesCounter = "peak_bytes";
inline constexpr const char* FileBytesCounter = "file_bytes"; // of the files the program reads

// "floor:" or "tool:"; the report reads names with them.
std::string ReferencePrefix(tReferenceKind kind);

// The description of a reference, by the operation's name and the reference's kind.
const std::map<std::string, std::string>& ReferenceDescriptions();
std::string DescriptionKey(const std::string& name, tReferenceKind kind);

} // namespace vorkant::bench
