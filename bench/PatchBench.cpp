// Making and applying the patch of an edited x10 data set against its base, as vorkant-cli's
// make-patch and apply-patch do it, beside GNU diff -r and patch on the same two folders.
#include "Benchmarks.h"
#include "Floors.h"
#include "Generator.h"
#include "Inputs.h"
#include "Registry.h"

#include <cstdlib>
#include <stdexcept>

namespace vorkant::bench {
namespace {

constexpr int Scale = 10;

const std::filesystem::path& Base() {
  return tInputs::Get().DataSet(Scale, tVersion::Base);
}
const std::filesystem::path& Edited() {
  return tInputs::Get().DataSet(Scale, tVersion::Edited);
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// diff answers 1 when the folders differ; anything above is a failure.
void Run(const std::string& command, int worstStatus) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > worstStatus)
    throw std::runtime_error("failed: " + command);
}

// The unified diff a modder would publish instead of a patch file.
std::string GnuDiffCommand(const std::filesystem::path& out) {
  return "cd " + Quoted(Base().parent_path()) + " && diff -ruN " + Base().filename().string() +
         " " + Edited().filename().string() + " > " + Quoted(out);
}

void MakePatch(benchmark::State& state) {
  const std::filesystem::path patch = tInputs::Get().Scratch("make-patch") / "mod.kvt";
  tKVDStructureData data(StructureFile());
  for (auto _ : state) {
    data.LoadDirectory(Edited());
    data.SavePatch(Base(), patch, nullptr);
  }
}

void MakePatchFloor(benchmark::State& state) {
  const tKVDStructureData& data = tInputs::Get().Loaded(Base());
  const auto baseFiles = DataSetFiles(data, Base());
  const auto editedFiles = DataSetFiles(data, Edited());
  std::vector<char> baseBytes, editedBytes;
  for (auto _ : state)
    for (size_t i = 0; i < baseFiles.size(); ++i)
      benchmark::DoNotOptimize(
          HashDifference(ReadInto(baseFiles[i], baseBytes), ReadInto(editedFiles[i], editedBytes)));
}

void MakePatchTool(benchmark::State& state) {
  const std::string command = GnuDiffCommand(tInputs::Get().Scratch("gnu-diff") / "mod.diff");
  for (auto _ : state) Run(command, 1);
}

std::filesystem::path PatchOf(const std::string& name) {
  const std::filesystem::path patch = tInputs::Get().Scratch(name) / "mod.kvt";
  tKVDStructureData data(StructureFile());
  data.LoadDirectory(Edited());
  data.SavePatch(Base(), patch, nullptr);
  return patch;
}

void ApplyPatch(benchmark::State& state) {
  const std::filesystem::path patch = PatchOf("apply-patch");
  const std::filesystem::path target = tInputs::Get().Scratch("apply-patch-out");
  tKVDStructureData data(StructureFile());
  for (auto _ : state) {
    data.LoadDirectory(Base());
    data.LoadPatch(patch);
    data.SaveDirectory(target);
  }
}

void ApplyPatchFloor(benchmark::State& state) {
  const std::filesystem::path patch = PatchOf("apply-patch-floor");
  const std::filesystem::path target = tInputs::Get().Scratch("apply-patch-floor-out");
  tKVDStructureData data(StructureFile());
  data.LoadDirectory(Base());
  data.LoadPatch(patch);
  data.SaveDirectory(target);
  std::vector<std::filesystem::path> inputs = DataSetFiles(data, Base());
  inputs.push_back(patch);
  const auto outputs = Contents(DataSetFiles(data, target));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadLines(inputs));
    WriteAtomically(outputs);
  }
}

void ApplyPatchTool(benchmark::State& state) {
  const std::filesystem::path diff = tInputs::Get().Scratch("gnu-patch") / "mod.diff";
  Run(GnuDiffCommand(diff), 1);
  const std::filesystem::path target = tInputs::Get().Scratch("gnu-patch-out") / "set";
  const std::string command = "rm -rf " + Quoted(target) + " && cp -r " + Quoted(Base()) + " " +
                              Quoted(target) + " && patch -s -p1 -d " + Quoted(target) + " < " +
                              Quoted(diff);
  for (auto _ : state) Run(command, 0);
}

// What the editor does after every step while edits are unsaved: the patch of the data against
// the contents held since the load, written whole and atomically beside the settings. The
// edited demo game differs in a tenth of its rows and strings, far more than a session's steps.
std::filesystem::path RecoveryPatch(tKVDStructureData& data, const tKVDContents& loaded,
                                    const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "Vorkant.recovery.kvt";
  tIniProfile patch(path, tIniProfile::tStartEmpty{});
  data.MakePatch(loaded, patch);
  patch.Flush();
  return path;
}

// The edited demo game with the contents of its base held aside, as after a load and the steps.
struct tUnsavedEdits {
  tKVDStructureData Data{StructureFile()};
  tKVDContents Loaded;

  tUnsavedEdits() {
    Data.LoadDirectory(tInputs::Get().DataSet(1, tVersion::Base));
    Loaded = Data.CopyContents();
    Data.LoadDirectory(tInputs::Get().DataSet(1, tVersion::Edited));
  }
};

void RecoveryStep(benchmark::State& state) {
  const std::filesystem::path folder = tInputs::Get().Scratch("recovery");
  tUnsavedEdits edits;
  for (auto _ : state) RecoveryPatch(edits.Data, edits.Loaded, folder);
}

void RecoveryStepFloor(benchmark::State& state) {
  tUnsavedEdits edits;
  const auto outputs =
      Contents({RecoveryPatch(edits.Data, edits.Loaded, tInputs::Get().Scratch("recovery-floor"))});
  for (auto _ : state) WriteAtomically(outputs);
}

void Milliseconds(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
}

} // namespace

void RegisterPatchBenchmarks() {
  RegisterMeasured("patch/make/x10", MakePatch,
                   {{tReferenceKind::Floor, MakePatchFloor,
                     "read both folders and hash-compare the lines of each pair of files"},
                    {tReferenceKind::Tool, MakePatchTool, "diff -ruN base edited > mod.diff"}},
                   Milliseconds);
  RegisterMeasured(
      "patch/apply/x10", ApplyPatch,
      {{tReferenceKind::Floor, ApplyPatchFloor,
        "read the base folder and the patch, write the result files as a save does"},
       {tReferenceKind::Tool, ApplyPatchTool, "cp -r base out && patch -s -p1 -d out < mod.diff"}},
      Milliseconds);
  RegisterMeasured(
      "patch/recovery-step/demo", RecoveryStep,
      {{tReferenceKind::Floor, RecoveryStepFloor, "write the recovery patch's bytes atomically"}},
      Milliseconds);
}

} // namespace vorkant::bench
