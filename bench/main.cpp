// vorkant-bench [--report=FILE] [--commit=TEXT] [--ui-results=FILE] [Google Benchmark flags]
// The ui results are vorkant-ui-bench's JSON output, taken into the report.
#include "Benchmarks.h"
#include "Report.h"
#include "UiResults.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes "--name=value" out of the arguments; Google Benchmark refuses flags it does not know.
std::string TakeFlag(int& argc, char** argv, const char* name) {
  const std::string prefix = std::string("--") + name + "=";
  std::string value;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
      value = argv[i] + prefix.size();
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return value;
}

} // namespace

int main(int argc, char** argv) {
  const std::string report = TakeFlag(argc, argv, "report");
  const std::string commit = TakeFlag(argc, argv, "commit");
  const std::string uiResults = TakeFlag(argc, argv, "ui-results");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  using namespace vorkant::bench;
  RegisterDataSetBenchmarks();
  RegisterStringFileBenchmarks();
  RegisterUnitTableBenchmarks();
  RegisterPatchBenchmarks();
  RegisterRatingsBenchmarks();
  RegisterMassEditBenchmarks();
  RegisterProcessBenchmarks();
  tCollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!report.empty())
    WriteReport(report, reporter, commit,
                uiResults.empty() ? std::vector<tUiRun>() : ReadUiResults(uiResults));
  benchmark::Shutdown();
  return 0;
}
