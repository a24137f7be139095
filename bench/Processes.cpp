/*
 * Measures child programs by wall time and peak memory. MeasureAlone and MeasurePaired repeat jobs
 * through RunJob, which prepares a job and hands its commands to RunCommands; RunCommand then
 * starts a helper program for one command and parses the figures the helper left in a temporary
 * file. The figures travel back up by value and gather in tSeries, which reduces them to medians.
 * A failed command throws through all these levels, so no medians of a partial measurement are
 * returned.
 */
#include "Processes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorkant::bench {
namespace {

// Joins the arguments with single spaces and no quoting, which is enough for the exception
// messages it serves; the result is not meant to be run.
std::string CommandLine(const tCommand& command) {
  std::string line;
  for (const std::string& argument : command.Arguments)
    line += (line.empty() ? "" : " ") + argument;
  return line;
}

// The benchmark's environment, with the command's variables in place of those of the same name.
std::vector<std::string> EnvironmentOf(const tCommand& command) {
  std::vector<std::string> variables = command.Environment;
  auto setByCommand = [&](std::string_view entry) {
    // The '=' stays part of the name so that only whole names match: "HOME=/root" gives "HOME=",
    // which a command's "HOMEPAGE=x" does not start with.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(command.Environment.begin(), command.Environment.end(),
                       [&](const std::string& variable) { return variable.starts_with(name); });
  };
  for (char** entry = environ; *entry; ++entry)
    if (!setByCommand(*entry)) variables.emplace_back(*entry);
  return variables;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the strings of
// texts, so these must outlive the call and stay unchanged until it returns.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string Contents(std::FILE* file) {
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so the
  // offset stands at the end of the output. Without the rewind nothing would be read.
  std::rewind(file);
  std::string text;
  char chunk[4096];
  for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    text.append(chunk, read);
  return text;
}

using tTemporaryFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

tTemporaryFile TemporaryFile() {
  tTemporaryFile file(std::tmpfile(), std::fclose);
  if (!file) throw std::runtime_error("no temporary file");
  return file;
}

// Where the child's standard streams go, where it writes its figures and where it starts.
class tSpawnActions {
public:
  tSpawnActions(const tCommand& command, std::FILE* figures, std::FILE* errors) {
    posix_spawn_file_actions_init(&Actions);
    const std::filesystem::path input = command.Input.empty() ? "/dev/null" : command.Input;
    const std::filesystem::path output = command.Output.empty() ? "/dev/null" : command.Output;
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they are added. The errors file is opened before the figures
    // file and may itself hold descriptor 3, so it has to be copied to standard error before the
    // next action puts the figures on 3.
    posix_spawn_file_actions_adddup2(&Actions, ::fileno(errors), STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, ::fileno(figures), SpawnFiguresDescriptor);
    // The change of folder comes after the opens, so relative Input and Output paths are resolved
    // against the benchmark's own folder, not against WorkingFolder.
    if (!command.WorkingFolder.empty())
      posix_spawn_file_actions_addchdir_np(&Actions, command.WorkingFolder.c_str());
  }
  ~tSpawnActions() { posix_spawn_file_actions_destroy(&Actions); }
  // A copy would destroy the same file actions a second time.
  tSpawnActions(const tSpawnActions&) = delete;
  tSpawnActions& operator=(const tSpawnActions&) = delete;
  const posix_spawn_file_actions_t* Get() const { return &Actions; }

private:
  posix_spawn_file_actions_t Actions;
};

// Starts vorkant-bench-spawn, which runs the command and tells what it measured of it.
std::string SpawnMeasured(const tCommand& command, std::FILE* errors) {
  const tTemporaryFile figures = TemporaryFile();
  const tSpawnActions actions(command, figures.get(), errors);
  std::vector<std::string> arguments = command.Arguments;
  arguments.insert(arguments.begin(), ProgramBeside("vorkant-bench-spawn").string());
  std::vector<std::string> environment = EnvironmentOf(command);
  pid_t spawner = 0;
  // The temporary pointer arrays live until the end of this full expression, which covers the
  // call. posix_spawn returns its error number instead of setting errno, hence strerror(failure)
  // below.
  const int failure = ::posix_spawn(&spawner, arguments.front().c_str(), actions.Get(), nullptr,
                                    Pointers(arguments).data(), Pointers(environment).data());
  if (failure != 0)
    throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(failure));
  int status = 0;
  // Waiting for the helper to end makes sure that its figures are completely written before they
  // are read.
  if (::waitpid(spawner, &status, 0) != spawner)
    throw std::runtime_error("lost " + arguments.front());
  return Contents(figures.get());
}

tProcessFigures RunCommand(const tCommand& command) {
  const tTemporaryFile errors = TemporaryFile();
  const std::string figures = SpawnMeasured(command, errors.get());
  int status = 0;
  double seconds = 0;
  long long peakBytes = 0;
  // The two formats exclude each other: "error 2" matches here and leaves the errno in status,
  // while "256 1.5 1048576" fails on the literal and goes on to the next scan. A helper that wrote
  // nothing matches neither and ends in the second exception.
  if (std::sscanf(figures.c_str(), "error %d", &status) == 1)
    throw std::runtime_error("cannot start " + CommandLine(command) + ": " + std::strerror(status));
  if (std::sscanf(figures.c_str(), "%d %lf %lld", &status, &seconds, &peakBytes) != 3)
    throw std::runtime_error("nothing measured of " + CommandLine(command));
  // The status is in the form that wait gives, so 256 means exit status 1. With WorstStatus 1 an
  // exit status of 1 passes and 2 throws; a program ended by a signal has not exited and throws
  // whatever WorstStatus is.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > command.WorstStatus)
    throw std::runtime_error("failed: " + CommandLine(command) + "\n" + Contents(errors.get()));
  return {seconds, peakBytes};
}

tProcessFigures RunJob(const tJob& job) {
  if (job.Prepare) job.Prepare();
  return RunCommands(job.Commands);
}

// One run of each job, in the order asked; the figures in the order of the arguments.
std::pair<tProcessFigures, tProcessFigures> RunPair(const tJob& measured, const tJob& reference,
                                                    bool measuredFirst) {
  if (measuredFirst) {
    const tProcessFigures mine = RunJob(measured);
    return {mine, RunJob(reference)};
  }
  // The reference's figures are kept in a variable because they must be taken first yet returned
  // second.
  const tProcessFigures theirs = RunJob(reference);
  return {RunJob(measured), theirs};
}

// The middle value; the upper of the two middle ones for an even count.
template <typename T> T Median(std::vector<T> values) {
  // Four values give index 2, so 1, 2, 3, 4 yields 3. The vector must not be empty, and it is
  // taken by value because nth_element reorders it.
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The figures of many runs of one job.
struct tSeries {
  std::vector<double> Seconds;
  std::vector<std::int64_t> PeakBytes;

  void Add(const tProcessFigures& run) {
    Seconds.push_back(run.Seconds);
    PeakBytes.push_back(run.PeakBytes);
  }
  tMedians Medians() const { return {Median(Seconds), Median(PeakBytes)}; }
};

} // namespace

// The link names the running executable itself, so the result depends neither on the current
// folder nor on PATH.
std::filesystem::path ProgramBeside(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

tProcessFigures RunCommands(const std::vector<tCommand>& commands) {
  tProcessFigures figures;
  for (const tCommand& command : commands) {
    const tProcessFigures run = RunCommand(command);
    // The commands run one after the other, so their times add up but their peaks do not: 2 s with
    // 30 MiB and then 1 s with 50 MiB make 3 s and 50 MiB.
    figures.Seconds += run.Seconds;
    figures.PeakBytes = std::max(figures.PeakBytes, run.PeakBytes);
  }
  return figures;
}

tMedians MeasureAlone(const tJob& job, int runs) {
  // The figures of this warming run are dropped. At least one counted run must follow, since
  // Median needs a value.
  RunJob(job);
  tSeries series;
  for (int i = 0; i < runs; ++i) series.Add(RunJob(job));
  return series.Medians();
}

tPairedMedians MeasurePaired(const tJob& measured, const tJob& reference, int pairs) {
  RunJob(measured);
  RunJob(reference);
  tSeries measuredRuns, referenceRuns;
  std::vector<double> ratios;
  for (int i = 0; i < pairs; ++i) {
    const auto [mine, theirs] = RunPair(measured, reference, i % 2 == 0);
    measuredRuns.Add(mine);
    referenceRuns.Add(theirs);
    // Dividing within a pair compares runs made close together. The median of these ratios can
    // differ from the ratio of the medians: the pairs 2/1, 3/3 and 8/2 give 2, while the medians 3
    // and 2 would give 1.5.
    ratios.push_back(mine.Seconds / theirs.Seconds);
  }
  return {measuredRuns.Medians(), Median(referenceRuns.Seconds), Median(ratios)};
}

} // namespace vorkant::bench
