/*
 * Sorts the finished runs of a session into the lists and the name index the report draws on, and
 * turns the figures of a single run into nanoseconds, text or a counter value. SortResults comes
 * first; Find and Reference then look up the index it built, Reference by putting the prefix of
 * the kind before the name. The result holds pointers into the vector of runs, so that vector must
 * outlive it and stay unchanged.
 */
#include "Results.h"

#include <fmt/format.h>

namespace vorkant::bench {

tResults SortResults(const std::vector<Run>& runs, std::vector<tUiRun> ui) {
  tResults results;
  results.Ui = std::move(ui);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.report_big_o) {
      // The fit waits with a null second half until its RMS run follows; an RMS run with no fit
      // before it is dropped.
      results.Fits.emplace_back(&run, nullptr);
    } else if (run.report_rms && !results.Fits.empty()) {
      results.Fits.back().second = &run;
    } else if (run.run_type == Run::RT_Iteration) {
      results.Timed.push_back(&run);
      // When a name repeats, the index keeps the last run while Timed keeps them all.
      results.ByName[NameOf(run)] = &run;
    }
  }
  return results;
}

std::string NameOf(const Run& run) {
  const std::string& args = run.run_name.args;
  return run.run_name.function_name + (args.empty() ? "" : "/" + args);
}

double Nanoseconds(const Run& run) {
  // The adjusted time is per iteration in the run's own unit; dividing by the multiplier gives
  // seconds. 2.5 ms becomes 2.5 / 1000 * 1e9 = 2,500,000 ns.
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

double CpuNanoseconds(const Run& run) {
  return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

std::string Duration(double ns) {
  if (ns < 1e3) return fmt::format("{:.0f} ns", ns);
  if (ns < 1e6) return fmt::format("{:.3g} µs", ns / 1e3);
  if (ns < 1e9) return fmt::format("{:.3g} ms", ns / 1e6);
  return fmt::format("{:.3g} s", ns / 1e9);
}

std::string ComplexityText(benchmark::BigO complexity) {
  switch (complexity) {
  case benchmark::o1:
    return "1";
  case benchmark::oN:
    return "N";
  case benchmark::oNSquared:
    return "N²";
  case benchmark::oNCubed:
    return "N³";
  case benchmark::oLogN:
    return "lg N";
  case benchmark::oNLogN:
    return "N lg N";
  default:
    return "?";
  }
}

bool IsReference(const Run& run) {
  return run.run_name.function_name.find(':') != std::string::npos;
}

bool IsProcess(const Run& run) {
  return ProcessCommands().contains(run.run_name.function_name);
}

std::optional<double> CounterValue(const Run& run, const char* counter) {
  auto found = run.counters.find(counter);
  if (found == run.counters.end()) return std::nullopt;
  return found->second.value;
}

const Run* Find(const tResults& results, const std::string& name) {
  auto found = results.ByName.find(name);
  return found == results.ByName.end() ? nullptr : found->second;
}

const Run* Reference(const tResults& results, const std::string& name, tReferenceKind kind) {
  return Find(results, ReferencePrefix(kind) + name);
}

} // namespace vorkant::bench
