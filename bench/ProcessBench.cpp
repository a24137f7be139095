// Whole programs as a user starts them, each a child process from its start to its end:
// vorkant-cli checking the demo game grown 50x beside wc -l over the same files, diagnosing it
// beside checking it, and a mass edit of it beside copying it; vorkant-cli
// making and applying the patch of the edited x10 set beside GNU diff and patch; exporting the
// x50 set's tables as CSV files beside cp, and importing them beside cat and cp -r; the editor
// starting on the demo game until its window is shown. Showing that patch and the difference of
// the two folders go beside the same GNU diff; ten parts of that patch merged into one beside
// GNU patch applying, one after another, the diffs that the parts make in turn. For that last one
// the editor runs with VORKANT_QUIT_WHEN_SHOWN set, which app/main.cpp reads for this alone: the
// program quits as soon as its window is first exposed. The programs are the ones built beside the
// benchmarks.
#include "Benchmarks.h"
#include "Floors.h"
#include "Generator.h"
#include "Inputs.h"
#include "Processes.h"
#include "Registry.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace vorkant::bench {
namespace {

constexpr int CheckScale = 50;
constexpr int PatchScale = 10;
constexpr int Pairs = 9;
constexpr int EditorStarts = 9;
constexpr int MergedParts = 10;

tCommand Cli(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), ProgramBeside("vorkant-cli").string());
  return {.Arguments = std::move(arguments)};
}

// A program that fails or cannot start ends the measurement with the reason.
tBody Guarded(void (*measure)(benchmark::State&)) {
  return [measure](benchmark::State& state) {
    try {
      measure(state);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  };
}

void Report(benchmark::State& state, const tMedians& medians) {
  for (auto _ : state) state.SetIterationTime(medians.Seconds);
  state.counters[PeakBytesCounter] = static_cast<double>(medians.PeakBytes);
}

void Report(benchmark::State& state, const tPairedMedians& medians) {
  Report(state, medians.Measured);
  state.counters[ReferenceSecondsCounter] = medians.ReferenceSeconds;
  state.counters[RatioCounter] = medians.Ratio;
}

double TotalSize(const std::vector<std::filesystem::path>& files) {
  double bytes = 0;
  for (const auto& file : files) bytes += static_cast<double>(std::filesystem::file_size(file));
  return bytes;
}

void CheckScaled(benchmark::State& state) {
  const std::filesystem::path& folder = tInputs::Get().DataSet(CheckScale, tVersion::Base);
  const auto files = DataSetFiles(tKVDStructureData(StructureFile()), folder);
  tCommand count{.Arguments = {"wc", "-l"}};
  for (const auto& file : files) count.Arguments.push_back(file.string());
  Report(state, MeasurePaired({{Cli({"check", folder.string()})}}, {{count}}, Pairs));
  state.counters[FileBytesCounter] = TotalSize(files);
}

// The diagnosis reads what check reads and goes on past problems; on a folder without any it
// should cost little more.
void DiagnoseScaled(benchmark::State& state) {
  const std::string folder = tInputs::Get().DataSet(CheckScale, tVersion::Base).string();
  Report(state, MeasurePaired({{Cli({"diagnose", folder})}}, {{Cli({"check", folder})}}, Pairs));
}

// Every troop's cost x1.1, run whole, beside a copy of the same folder: the same load and save
// with no rule to read or evaluate.
void MassEditScaled(benchmark::State& state) {
  const std::string folder = tInputs::Get().DataSet(CheckScale, tVersion::Base).string();
  const std::filesystem::path out = tInputs::Get().Scratch("process-mass-edit") / "out";
  auto removeOut = [out] { std::filesystem::remove_all(out); };
  const tJob edit{{Cli({"mass-edit", folder, out.string(), "--table", "Units", "--where",
                        "[Класс] < 3", "--set", "Стоимость найма=[Стоимость найма]*1.1"})},
                  removeOut};
  const tJob copy{{Cli({"copy", folder, out.string()})}, removeOut};
  Report(state, MeasurePaired(edit, copy, Pairs));
}

const std::filesystem::path& Base() {
  return tInputs::Get().DataSet(PatchScale, tVersion::Base);
}
const std::filesystem::path& Edited() {
  return tInputs::Get().DataSet(PatchScale, tVersion::Edited);
}

tCommand MakePatchCommand(const std::filesystem::path& patch) {
  return Cli({"make-patch", Base().string(), Edited().string(), patch.string()});
}

// Run beside the two folders, so that the diff names them as patch -p1 reads them.
tCommand GnuDiffCommand(const std::filesystem::path& diff) {
  return {.Arguments = {"diff", "-ruN", Base().filename().string(), Edited().filename().string()},
          .WorkingFolder = Base().parent_path(),
          .Output = diff,
          .WorstStatus = 1}; // the folders differ
}

void MakePatch(benchmark::State& state) {
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-make-patch");
  Report(state, MeasurePaired({{MakePatchCommand(scratch / "mod.kvt")}},
                              {{GnuDiffCommand(scratch / "mod.diff")}}, Pairs));
}

// Both write a new folder: the one of the run before is removed first.
void ApplyPatch(benchmark::State& state) {
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-apply-patch");
  const std::filesystem::path patch = scratch / "mod.kvt", diff = scratch / "mod.diff",
                              out = scratch / "out";
  RunCommands({MakePatchCommand(patch), GnuDiffCommand(diff)});
  auto removeOut = [out] { std::filesystem::remove_all(out); };
  const tJob vorkant{{Cli({"apply-patch", Base().string(), patch.string(), out.string()})},
                     removeOut};
  const tJob gnu{{{.Arguments = {"cp", "-r", Base().string(), out.string()}},
                  {.Arguments = {"patch", "-s", "-p1", "-d", out.string()}, .Input = diff}},
                 removeOut};
  Report(state, MeasurePaired(vorkant, gnu, Pairs));
}

void ShowPatch(benchmark::State& state) {
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-show-patch");
  const std::filesystem::path patch = scratch / "mod.kvt";
  RunCommands({MakePatchCommand(patch)});
  tCommand show = Cli({"show-patch", patch.string(), "--base", Base().string()});
  show.Output = scratch / "changes.txt";
  Report(state, MeasurePaired({{show}}, {{GnuDiffCommand(scratch / "mod.diff")}}, Pairs));
}

void ShowDifference(benchmark::State& state) {
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-diff");
  tCommand diff = Cli({"diff", Base().string(), Edited().string()});
  diff.Output = scratch / "changes.txt";
  Report(state, MeasurePaired({{diff}}, {{GnuDiffCommand(scratch / "mod.diff")}}, Pairs));
}

// The patch's row and string lines dealt in turn to parts, each part keeping the section
// headers of its lines: parts that together make the patch and never set one place twice.
std::vector<std::filesystem::path> PatchParts(const std::filesystem::path& patch,
                                              const std::filesystem::path& folder) {
  std::vector<std::string> parts(MergedParts);
  std::vector<std::string> sectionOfPart(MergedParts);
  std::ifstream in(patch, std::ios::binary);
  std::string line, section;
  for (size_t dealt = 0; std::getline(in, line);) {
    if (line.starts_with("[")) {
      section = line;
      continue;
    }
    const size_t part = dealt++ % MergedParts;
    if (sectionOfPart[part] != section) parts[part] += (sectionOfPart[part] = section) + "\n";
    parts[part] += line + "\n";
  }
  std::vector<std::filesystem::path> paths;
  for (size_t k = 0; k < parts.size(); ++k) {
    paths.push_back(folder / ("part" + std::to_string(k) + ".kvt"));
    std::ofstream(paths.back(), std::ios::binary) << parts[k];
  }
  return paths;
}

// The GNU diff each part makes to what the parts before it gave: the diffs GNU patch applies
// one after another.
std::vector<std::filesystem::path> DiffsOfParts(const std::vector<std::filesystem::path>& parts,
                                                const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> diffs, stages = {Base()};
  for (const std::filesystem::path& part : parts) {
    const std::filesystem::path before = stages.back();
    stages.push_back(Base().parent_path() / part.stem());
    diffs.push_back(folder / (part.stem().string() + ".diff"));
    RunCommands({Cli({"apply-patch", before.string(), part.string(), stages.back().string()}),
                 {.Arguments = {"diff", "-ruN", before.filename().string(),
                                stages.back().filename().string()},
                  .WorkingFolder = Base().parent_path(),
                  .Output = diffs.back(),
                  .WorstStatus = 1}});
  }
  for (size_t k = 1; k < stages.size(); ++k) std::filesystem::remove_all(stages[k]);
  return diffs;
}

void MergePatches(benchmark::State& state) {
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-merge-patches");
  const std::filesystem::path patch = scratch / "mod.kvt", out = scratch / "out";
  RunCommands({MakePatchCommand(patch)});
  const std::vector<std::filesystem::path> parts = PatchParts(patch, scratch);
  std::vector<std::string> merge = {"merge-patches", "--base", Base().string(),
                                    (scratch / "merged.kvt").string()};
  for (const auto& part : parts) merge.push_back(part.string());
  tJob gnu{{{.Arguments = {"cp", "-r", Base().string(), out.string()}}},
           [out] { std::filesystem::remove_all(out); }};
  for (const auto& diff : DiffsOfParts(parts, scratch))
    gnu.Commands.push_back(
        {.Arguments = {"patch", "-s", "-p1", "-d", out.string()}, .Input = diff});
  Report(state, MeasurePaired({{Cli(merge)}}, gnu, Pairs));
}

// The tables of the x50 set as CSV files beside cp of the same table files into a folder.
void ExportCsvScaled(benchmark::State& state) {
  const std::filesystem::path& folder = tInputs::Get().DataSet(CheckScale, tVersion::Base);
  const std::filesystem::path out = tInputs::Get().Scratch("process-export") / "csv";
  const tKVDStructureData data(StructureFile());
  tCommand copy{.Arguments = {"cp"}};
  for (int position = 0; position < 3; ++position)
    copy.Arguments.push_back(data.TableFilePath(folder, position).string());
  copy.Arguments.push_back(out.string());
  auto emptyOut = [out] {
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
  };
  Report(state, MeasurePaired({{Cli({"export", folder.string(), out.string()})}, emptyOut},
                              {{copy}, emptyOut}, Pairs));
}

// Those CSV files imported, unchanged, into a new folder beside reading them (cat) and copying
// the folder (cp -r): the same bytes read and written.
void ImportCsvScaled(benchmark::State& state) {
  const std::filesystem::path& folder = tInputs::Get().DataSet(CheckScale, tVersion::Base);
  const std::filesystem::path scratch = tInputs::Get().Scratch("process-import");
  const std::filesystem::path csv = scratch / "csv", out = scratch / "out";
  RunCommands({Cli({"export", folder.string(), csv.string()})});
  std::vector<std::string> import = {"import", folder.string()};
  tCommand read{.Arguments = {"cat"}, .Output = scratch / "read.csv"};
  for (const auto& entry : std::filesystem::directory_iterator(csv)) {
    import.push_back(entry.path().string());
    read.Arguments.push_back(entry.path().string());
  }
  import.push_back(out.string());
  auto removeOut = [out] { std::filesystem::remove_all(out); };
  Report(state, MeasurePaired(
                    {{Cli(import)}, removeOut},
                    {{read, {.Arguments = {"cp", "-r", folder.string(), out.string()}}}, removeOut},
                    Pairs));
}

// The editor reads its settings beside itself, so a copy of it gets a folder of its own, as an
// installation: the structure, settings naming the game folder, and the game and base data,
// each a copy of the demo game. The window layout of earlier runs is kept out.
tCommand EditorInOwnFolder() {
  const std::filesystem::path folder = tInputs::Get().Scratch("editor-start");
  std::filesystem::copy_file(ProgramBeside("vorkant"), folder / "vorkant");
  std::filesystem::copy_file(StructureFile(), folder / "kvdstruc.ini");
  for (const char* data : {"game", "Standard"})
    std::filesystem::copy(DemoGameFolder(), folder / data,
                          std::filesystem::copy_options::recursive);
  std::ofstream(folder / "Vorkant.INI", std::ios::binary)
      << "[Directories]\r\nGame=" << (folder / "game").string() << "\r\n";
  tCommand editor{.Arguments = {(folder / "vorkant").string()},
                  .Environment = {"VORKANT_QUIT_WHEN_SHOWN=1",
                                  "XDG_CONFIG_HOME=" + (folder / "config").string()}};
  if (!std::getenv("QT_QPA_PLATFORM")) editor.Environment.push_back("QT_QPA_PLATFORM=offscreen");
  return editor;
}

void StartEditor(benchmark::State& state) {
  Report(state, MeasureAlone({{EditorInOwnFolder()}}, EditorStarts));
}

} // namespace

void RegisterProcessBenchmarks() {
  RegisterProcess("process/check/x50", Guarded(CheckScaled),
                  {"vorkant-cli check x50", "wc -l FILES"});
  RegisterProcess("process/diagnose/x50", Guarded(DiagnoseScaled),
                  {"vorkant-cli diagnose x50", "vorkant-cli check x50"});
  RegisterProcess("process/mass-edit/x50", Guarded(MassEditScaled),
                  {"vorkant-cli mass-edit x50 out --table Units --where '[Класс] < 3' --set "
                   "'Стоимость найма=[Стоимость найма]*1.1'",
                   "vorkant-cli copy x50 out"});
  RegisterProcess(
      "process/make-patch/x10", Guarded(MakePatch),
      {"vorkant-cli make-patch base edited mod.kvt", "diff -ruN base edited > mod.diff"});
  RegisterProcess("process/apply-patch/x10", Guarded(ApplyPatch),
                  {"vorkant-cli apply-patch base mod.kvt out",
                   "cp -r base out && patch -s -p1 -d out < mod.diff"});
  RegisterProcess("process/show-patch/x10", Guarded(ShowPatch),
                  {"vorkant-cli show-patch mod.kvt --base base", "diff -ruN base edited"});
  RegisterProcess("process/diff/x10", Guarded(ShowDifference),
                  {"vorkant-cli diff base edited", "diff -ruN base edited"});
  RegisterProcess("process/merge-patches/x10", Guarded(MergePatches),
                  {"vorkant-cli merge-patches --base base merged.kvt PART0..PART9",
                   "cp -r base out && patch -s -p1 -d out < PARTk.diff, k = 0..9"});
  RegisterProcess("process/export-csv/x50", Guarded(ExportCsvScaled),
                  {"vorkant-cli export x50 csv", "cp TABLES csv"});
  RegisterProcess(
      "process/import-csv/x50", Guarded(ImportCsvScaled),
      {"vorkant-cli import x50 csv/*.csv out", "cat csv/*.csv > read.csv && cp -r x50 out"});
  RegisterProcess("process/editor-start/demo", Guarded(StartEditor),
                  {"VORKANT_QUIT_WHEN_SHOWN=1 vorkant", ""});
}

} // namespace vorkant::bench
