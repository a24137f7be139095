#pragma once
// The report of one run: the goals, every figure beside its floor and the ratio of the two, the
// fitted complexities, the comparisons with GNU tools, the whole programs, the units page, and
// the machine the figures come from.

#include "UiResults.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

namespace vorkant::bench {

// Shows the runs on the console as usual and keeps them for the report.
class tCollectingReporter : public benchmark::ConsoleReporter {
public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  const std::vector<Run>& Runs() const { return Collected; }
  std::string LoadAtStart; // of the machine, as /proc/loadavg tells it

private:
  std::vector<Run> Collected;
};

// Writes the report as Markdown; commit names the source the figures were measured on, ui holds
// the figures of the units-page program.
void WriteReport(const std::filesystem::path& path, const tCollectingReporter& reporter,
                 const std::string& commit, std::vector<tUiRun> ui);

} // namespace vorkant::bench
