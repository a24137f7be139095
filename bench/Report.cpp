/*
 * Collects the benchmark runs while they are printed to the console and afterwards writes them as
 * a Markdown page. tCollectingReporter copies the runs and notes the machine's load before they
 * start; WriteReport, to be called once they have ended, sorts them into one tResults. The section
 * writers read that shared result, pick the runs that concern them and print a table, with "-"
 * where a figure is absent.
 */
#include "Report.h"

#include "Goals.h"
#include "Results.h"

#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

namespace vorkant::bench {
namespace {

// Three significant digits: 0.12345 becomes 0.123, and 1234 turns into 1.23e+03.
std::string Plain(double value) {
  return fmt::format("{:.3g}", value);
}

// Returns what follows the colon on the first line that starts with key, leading blanks included.
// A file that cannot be opened gives no lines and so ends in "unknown" as well.
std::string FirstValue(const char* file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key)) return line.substr(line.find(':') + 1);
  return "unknown";
}

// Keeps the first three fields of the file. It is read anew on each call, which is how the report
// gets one value for the start and another for the end.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return fmt::format("{} {} {}", one, five, fifteen);
}

std::string Machine() {
  // stod skips the blanks before the number and stops at the unit after it. The file counts in
  // KiB, so 16777216 divided by 1024 * 1024 below prints as 16.0 GiB.
  const double kib = std::stod(FirstValue("/proc/meminfo", "MemTotal"));
  // There is no space after "CPU" because the value from FirstValue brings its own.
  return fmt::format("{} processors (nproc), CPU{}, {:.1f} GiB memory",
                     ::sysconf(_SC_NPROCESSORS_ONLN), FirstValue("/proc/cpuinfo", "model name"),
                     kib / (1024 * 1024));
}

// Wall time, or processor time with cpu, of the run and of its reference, and their ratio.
std::string Columns(const Run& run, const Run* reference, double (*time)(const Run&)) {
  // Fills three table cells in either case, so a row keeps its width without a reference. The
  // caller's time function decides whether wall or processor time is shown.
  if (!reference) return fmt::format("{} | - | -", Duration(time(run)));
  return fmt::format("{} | {} | {}", Duration(time(run)), Duration(time(*reference)),
                     Plain(time(run) / time(*reference)));
}

// A row is made of the name and two calls of Columns with three cells each, which must add up to
// the seven columns of the heading. Operations without a floor keep their row, with dashes.
void WriteFloors(std::ostream& out, const tResults& results) {
  out << "| Operation | Vorkant | Floor | Ratio | Vorkant CPU | Floor CPU | CPU ratio |\n"
         "|---|---:|---:|---:|---:|---:|---:|\n";
  std::vector<std::string> families;
  for (const Run* run : results.Timed) {
    if (IsReference(*run) || IsProcess(*run)) continue;
    const std::string name = NameOf(*run);
    const Run* floor = Reference(results, name, tReferenceKind::Floor);
    out << fmt::format("| {} | {} | {} |\n", name, Columns(*run, floor, Nanoseconds),
                       Columns(*run, floor, CpuNanoseconds));
    // Gathers the operation names without arguments, so "strings/load/1000" and its other sizes
    // share one line in the list of floors. Comparing with the last name alone suffices as long as
    // the runs of one operation stand together in Timed.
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

// Prints a line per fitted operation, not per size. The RMS comes as a fraction of the fitted
// time, so 0.04 is shown as 4 %, and an operation without one gets a dash.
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
    // Unlike the table of floors, this one leaves out operations that have no reference of its
    // kind.
    const Run* tool = Reference(results, NameOf(*run), tReferenceKind::Tool);
    if (IsReference(*run) || !tool) continue;
    // The description of a tool is printed as code because it stands in the column of what the
    // tools run. The lookup goes by the name without arguments, the key under which
    // RegisterMeasured stored it; at would throw for a missing one.
    out << fmt::format("| {} | {} | `{}` |\n", NameOf(*run), Columns(*run, tool, Nanoseconds),
                       ReferenceDescriptions().at(
                           DescriptionKey(run->run_name.function_name, tReferenceKind::Tool)));
  }
}

// Tells an absent figure from a zero one: no value gives "-", while 0 is still formatted by the
// function passed in.
std::string Shown(std::optional<double> value, std::string (*shown)(double)) {
  return value ? shown(*value) : "-";
}

// Duration takes nanoseconds, whereas the counter of the reference holds seconds: 0.25 becomes
// 2.5e8 before it is formatted.
std::string Seconds(double seconds) {
  return Duration(seconds * 1e9);
}

std::string Mebibytes(double bytes) {
  return fmt::format("{:.3g} MiB", bytes / (1024 * 1024));
}

// The empty case needs its own text, since two backticks with nothing between them do not make a
// code span.
std::string Command(const std::string& text) {
  return text.empty() ? "-" : "`" + text + "`";
}

void WriteProcesses(std::ostream& out, const tResults& results) {
  out << "| Operation | Vorkant | Reference | Ratio | Vorkant runs | Reference runs |\n"
         "|---|---:|---:|---:|---|---|\n";
  for (const Run* run : results.Timed) {
    if (!IsProcess(*run)) continue;
    // function_name is the name given to RegisterProcess, without the suffixes the library adds
    // for fixed iterations and manual time, so it matches the key there. A process run registered
    // any other way would make at throw.
    const tProcessCommands& commands = ProcessCommands().at(run->run_name.function_name);
    // The ratio is taken from its counter and not divided here, because it is the median of the
    // pairs' ratios and may differ from the quotient of the two times in the row.
    out << fmt::format("| {} | {} | {} | {} | {} | {} |\n", NameOf(*run),
                       Duration(Nanoseconds(*run)),
                       Shown(CounterValue(*run, ReferenceSecondsCounter), Seconds),
                       Shown(CounterValue(*run, RatioCounter), Plain), Command(commands.Measured),
                       Command(commands.Reference));
  }
}

void WriteMemory(std::ostream& out, const tResults& results) {
  out << "| Operation | Peak memory | Files read | Ratio |\n|---|---:|---:|---:|\n";
  for (const Run* run : results.Timed) {
    if (!IsProcess(*run)) continue;
    const std::optional<double> peak = CounterValue(*run, PeakBytesCounter);
    const std::optional<double> files = CounterValue(*run, FileBytesCounter);
    // The ratio needs both counters; if either is missing it stays empty and is shown as a dash. A
    // peak of 30 MiB for 10 MiB of files gives 3.
    const std::optional<double> ratio =
        peak && files ? std::optional<double>(*peak / *files) : std::nullopt;
    out << fmt::format("| {} | {} | {} | {} |\n", NameOf(*run), Shown(peak, Mebibytes),
                       Shown(files, Mebibytes), Shown(ratio, Plain));
  }
}

// Both tables go through the same process runs, the first for times and commands, the second for
// memory. The text describes how MeasurePaired works and has to change with it.
void WriteWholePrograms(std::ostream& out, const tResults& results) {
  out << "\n## Whole programs beside the tools\n\n"
         "Each program is started as a child process and timed on the wall clock from its start "
         "to its end, as a user waits for it: loading the program, reading, the work, writing and "
         "the exit. The two sides of a comparison run in turns, after one pair that warms the "
         "caches, the measured program first in every other pair; the times are the medians of "
         "the runs, the ratio the median of the pairs' ratios. x50 is the demo game grown 50 "
         "times and FILES are the files its check reads; the patch is that of the edited x10 "
         "set, in which a tenth of the rows, strings and sub-list items differ, against its base. "
         "The editor starts on a copy of the demo game, on Qt's offscreen platform unless "
         "another is chosen, and quits once its window is exposed. The goals for these figures "
         "stand in the table at the top.\n\n";
  WriteProcesses(out, results);
  out << "\nThe peak memory is the largest resident set a program reached, as wait4 reports it, "
         "beside the total size of the files it reads.\n\n";
  WriteMemory(out, results);
}

// These figures come from another program and arrive as finished tUiRun values, so they are
// printed without references or ratios.
void WriteUnitsPage(std::ostream& out, const tResults& results) {
  out << "\n## The units page\n\n"
         "From `vorkant-ui-bench`, inside that program on Qt's offscreen platform unless another "
         "is chosen: the units page opened, its troop list rebuilt and sorted by rating, on the "
         "demo game (176 units) and on a generated game of 10,000 units; and a step undone and "
         "redone in the main window on the demo game.\n\n";
  out << "| Operation | Wall | CPU |\n|---|---:|---:|\n";
  for (const tUiRun& run : results.Ui)
    out << fmt::format("| {} | {} | {} |\n", run.Name, Duration(run.Nanoseconds),
                       Duration(run.CpuNanoseconds));
}

} // namespace

// The library calls this before the first benchmark, which makes it the place to read the load
// before the benchmarks add to it. The base's answer is passed on because the library runs nothing
// when it is false.
bool tCollectingReporter::ReportContext(const Context& context) {
  LoadAtStart = LoadAverage();
  return ConsoleReporter::ReportContext(context);
}

// Called repeatedly as benchmarks finish, so the runs are appended. They are copied because the
// vector belongs to the library, and the base is still called to keep the console output.
void tCollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  Collected.insert(Collected.end(), runs.begin(), runs.end());
  ConsoleReporter::ReportRuns(runs);
}

void WriteReport(const std::filesystem::path& path, const tCollectingReporter& reporter,
                 const std::string& commit, std::vector<tUiRun> ui) {
  const tResults results = SortResults(reporter.Runs(), std::move(ui));
  std::ofstream out(path, std::ios::binary);
  out << "# Performance\n\n"
         "Written by `bench/run`, which builds the benchmarks of `bench/` in release mode and "
         "runs them once. The figures come from that one run on one machine; the ratios to the "
         "floors are what to compare over time. Times are per operation: wall-clock time, what a "
         "user waits, and processor time, which other programs on a shared machine disturb "
         "less. The GNU tools run as child processes, so only their wall-clock time counts.\n\n";
  // The second load average is read at this point, so it stands for the end of the benchmarks only
  // if the report is written right after them.
  out << fmt::format("- Machine: {}\n- Load average (1, 5, 15 minutes) at the start: {}; at the "
                     "end: {}\n- Compiler: g++ {}\n- Source: commit {}, measured {:%Y-%m-%d}\n\n",
                     Machine(), reporter.LoadAtStart, LoadAverage(), __VERSION__,
                     commit.empty() ? "unknown" : commit, std::chrono::system_clock::now());
  out << "## Goals\n\n"
         "Each goal with the figure of this run; the sections below tell how each is "
         "measured.\n\n";
  WriteGoals(out, results);
  out << "\n## Operations beside their floors\n\n"
         "A floor is the least work that does the same job on the same bytes; the ratio is the "
         "figure divided by the floor.\n\n";
  WriteFloors(out, results);
  out << "\n## Complexity fitted by the benchmark library\n\n";
  WriteFits(out, results);
  out << "\n## Patches beside GNU diff and patch\n\n"
         "What a modder would run instead on the same two folders of the x10 data set. Vorkant's "
         "side runs inside the benchmark program here; the whole programs follow below.\n\n";
  WriteTools(out, results);
  WriteWholePrograms(out, results);
  // Without runs from the other program the section is left out entirely, heading included.
  if (!results.Ui.empty()) WriteUnitsPage(out, results);
}

} // namespace vorkant::bench
