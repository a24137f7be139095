#include "Report.h"

#include "Registry.h"

#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace vorkant::bench {
namespace {

using Run = benchmark::BenchmarkReporter::Run;

double Nanoseconds(const Run& run) {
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

std::string Ratio(double figure, double reference) {
  return fmt::format("{:.3g}", figure / reference);
}

// The registered name with the arguments, without the "/real_time" every run carries.
std::string NameOf(const Run& run) {
  const std::string& args = run.run_name.args;
  return run.run_name.function_name + (args.empty() ? "" : "/" + args);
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

std::string FirstValue(const char* file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key)) return line.substr(line.find(':') + 1);
  return "unknown";
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return fmt::format("{} {} {}", one, five, fifteen);
}

std::string Machine() {
  const double kib = std::stod(FirstValue("/proc/meminfo", "MemTotal"));
  return fmt::format("{} processors (nproc), CPU{}, {:.1f} GiB memory",
                     ::sysconf(_SC_NPROCESSORS_ONLN), FirstValue("/proc/cpuinfo", "model name"),
                     kib / (1024 * 1024));
}

// The timed runs by name, and the complexity fits by operation.
struct tResults {
  std::vector<const Run*> Timed;
  std::map<std::string, const Run*> ByName;
  std::vector<std::pair<const Run*, const Run*>> Fits; // big O and RMS
};

tResults Sort(const std::vector<Run>& runs) {
  tResults results;
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.report_big_o) {
      results.Fits.emplace_back(&run, nullptr);
    } else if (run.report_rms && !results.Fits.empty()) {
      results.Fits.back().second = &run;
    } else if (run.run_type == Run::RT_Iteration) {
      results.Timed.push_back(&run);
      results.ByName[NameOf(run)] = &run;
    }
  }
  return results;
}

const Run* Reference(const tResults& results, const std::string& name, tReferenceKind kind) {
  auto found = results.ByName.find(ReferencePrefix(kind) + name);
  return found == results.ByName.end() ? nullptr : found->second;
}

// Wall time, or processor time with cpu, of the run and of its reference, and their ratio.
std::string Columns(const Run& run, const Run* reference, double (*time)(const Run&)) {
  if (!reference) return fmt::format("{} | - | -", Duration(time(run)));
  return fmt::format("{} | {} | {}", Duration(time(run)), Duration(time(*reference)),
                     Ratio(time(run), time(*reference)));
}

bool IsReference(const Run& run) {
  return run.run_name.function_name.find(':') != std::string::npos;
}

void WriteFloors(std::ostream& out, const tResults& results) {
  out << "| Operation | Vorkant | Floor | Ratio | Vorkant CPU | Floor CPU | CPU ratio |\n"
         "|---|---:|---:|---:|---:|---:|---:|\n";
  std::vector<std::string> families;
  for (const Run* run : results.Timed) {
    if (IsReference(*run)) continue;
    const std::string name = NameOf(*run);
    const Run* floor = Reference(results, name, tReferenceKind::Floor);
    out << fmt::format("| {} | {} | {} |\n", name, Columns(*run, floor, Nanoseconds),
                       Columns(*run, floor, CpuNanoseconds));
    if (families.empty() || families.back() != run->run_name.function_name)
      families.push_back(run->run_name.function_name);
  }
  out << "\nThe floors:\n\n";
  for (const std::string& family : families) {
    auto found = ReferenceDescriptions().find(DescriptionKey(family, tReferenceKind::Floor));
    if (found != ReferenceDescriptions().end())
      out << fmt::format("- {}: {}.\n", family, found->second);
  }
}

void WriteFits(std::ostream& out, const tResults& results) {
  out << "| Operation | Fitted complexity | RMS of the fit |\n|---|---|---:|\n";
  for (const auto& [bigO, rms] : results.Fits) {
    if (IsReference(*bigO)) continue;
    out << fmt::format("| {} | {} | {} |\n", bigO->run_name.function_name,
                       ComplexityText(bigO->complexity),
                       rms ? fmt::format("{:.0f} %", rms->GetAdjustedRealTime() * 100) : "-");
  }
}

void WriteTools(std::ostream& out, const tResults& results) {
  out << "| Operation | Vorkant | GNU tools | Ratio | What the tools run |\n"
         "|---|---:|---:|---:|---|\n";
  for (const Run* run : results.Timed) {
    const Run* tool = Reference(results, NameOf(*run), tReferenceKind::Tool);
    if (IsReference(*run) || !tool) continue;
    out << fmt::format("| {} | {} | `{}` |\n", NameOf(*run), Columns(*run, tool, Nanoseconds),
                       ReferenceDescriptions().at(
                           DescriptionKey(run->run_name.function_name, tReferenceKind::Tool)));
  }
}

} // namespace

bool tCollectingReporter::ReportContext(const Context& context) {
  LoadAtStart = LoadAverage();
  return ConsoleReporter::ReportContext(context);
}

void tCollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  Collected.insert(Collected.end(), runs.begin(), runs.end());
  ConsoleReporter::ReportRuns(runs);
}

void WriteReport(const std::filesystem::path& path, const tCollectingReporter& reporter,
                 const std::string& commit) {
  const tResults results = Sort(reporter.Runs());
  std::ofstream out(path, std::ios::binary);
  out << "# Performance\n\n"
         "Written by `bench/run`, which builds the benchmarks of `bench/` in release mode and "
         "runs them once. The figures come from that one run on one machine; the ratios to the "
         "floors are what to compare over time. Times are per operation: wall-clock time, what a "
         "user waits, and processor time, which other programs on a shared machine disturb "
         "less. The GNU tools run as child processes, so only their wall-clock time counts.\n\n";
  out << fmt::format("- Machine: {}\n- Load average (1, 5, 15 minutes) at the start: {}; at the "
                     "end: {}\n- Compiler: g++ {}\n- Source: commit {}, measured {:%Y-%m-%d}\n\n",
                     Machine(), reporter.LoadAtStart, LoadAverage(), __VERSION__,
                     commit.empty() ? "unknown" : commit, std::chrono::system_clock::now());
  out << "## Operations beside their floors\n\n"
         "A floor is the least work that does the same job on the same bytes; the ratio is the "
         "figure divided by the floor.\n\n";
  WriteFloors(out, results);
  out << "\n## Complexity fitted by the benchmark library\n\n";
  WriteFits(out, results);
  out << "\n## Patches beside GNU diff and patch\n\n"
         "What a modder would run instead on the same two folders of the x10 data set.\n\n";
  WriteTools(out, results);
}

} // namespace vorkant::bench
