// Loading and saving whole data folders: the demo game and the demo game scaled x10 and x100.
#include "Benchmarks.h"
#include "Floors.h"
#include "Generator.h"
#include "Inputs.h"
#include "Registry.h"

namespace vorkant::bench {
namespace {

// Scale 1 reads the demo game in place; any other scale gets its folder from tInputs, in the base
// version.
std::filesystem::path Folder(int scale) {
  return scale == 1 ? DemoGameFolder() : tInputs::Get().DataSet(scale, tVersion::Base);
}

// The last part of a benchmark's name: scale 1 gives dataset/load/demo and scale 10 gives
// dataset/load/x10.
std::string Label(int scale) {
  return scale == 1 ? "demo" : "x" + std::to_string(scale);
}

void Milliseconds(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
}

// Both lambdas capture scale by value, so they stay usable after this function has returned.
void RegisterLoad(int scale) {
  auto load = [scale](benchmark::State& state) {
    // The folder is found and the data object built before the loop, so only LoadDirectory is
    // timed. The same object is loaded again on each pass.
    const std::filesystem::path folder = Folder(scale);
    tKVDStructureData data(StructureFile());
    for (auto _ : state) data.LoadDirectory(folder);
  };
  auto floor = [scale](benchmark::State& state) {
    const std::filesystem::path folder = Folder(scale);
    const auto files = DataSetFiles(tInputs::Get().Loaded(folder), folder);
    // The line count is handed to DoNotOptimize so that the compiler cannot drop the reading as
    // unused work.
    for (auto _ : state) benchmark::DoNotOptimize(ReadLines(files));
  };
  RegisterMeasured(
      "dataset/load/" + Label(scale), load,
      {{tReferenceKind::Floor, floor, "read the same files and split them into lines"}},
      Milliseconds);
}

// Every file is written: the folder saved into is emptied before each save, out of the time.
void RegisterSave(int scale) {
  const std::string name = "dataset/save/" + Label(scale);
  auto emptied = [](benchmark::State& state, const std::filesystem::path& target) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    state.ResumeTiming();
  };
  auto save = [scale, name, emptied](benchmark::State& state) {
    const tKVDStructureData& data = tInputs::Get().Loaded(Folder(scale));
    const std::filesystem::path target = tInputs::Get().Scratch(name);
    for (auto _ : state) {
      emptied(state, target);
      data.SaveDirectory(target);
    }
  };
  auto floor = [scale, name, emptied](benchmark::State& state) {
    const tKVDStructureData& data = tInputs::Get().Loaded(Folder(scale));
    const std::filesystem::path target = tInputs::Get().Scratch(name);
    // One untimed save puts the files on disk, so that Contents can take their exact bytes into
    // memory. The loop then writes those bytes without reading or formatting anything.
    data.SaveDirectory(target);
    const auto contents = Contents(DataSetFiles(data, target));
    for (auto _ : state) {
      emptied(state, target);
      // Emptying the target removed its subfolders too, and WriteAtomically creates none, so its
      // open would fail without this line. It runs after ResumeTiming and so counts in the time.
      std::filesystem::create_directories(target / "data" / "text");
      WriteAtomically(contents);
    }
  };
  RegisterMeasured(name, save,
                   {{tReferenceKind::Floor, floor,
                     "write the same bytes into the same files, each through a temporary file "
                     "flushed to disk and renamed"}},
                   Milliseconds);
}

// Saved again into a folder that holds the same files, nothing changed: no file is written,
// each is only compared with what it holds.
void RegisterSaveUnchanged(int scale) {
  const std::string name = "dataset/save-unchanged/" + Label(scale);
  auto save = [scale, name](benchmark::State& state) {
    const tKVDStructureData& data = tInputs::Get().Loaded(Folder(scale));
    const std::filesystem::path target = tInputs::Get().Scratch(name);
    // Fills the target before the timing starts; without it the first timed pass could have files
    // to write.
    data.SaveDirectory(target);
    for (auto _ : state) data.SaveDirectory(target);
  };
  auto floor = [scale](benchmark::State& state) {
    const std::filesystem::path folder = Folder(scale);
    const auto files = DataSetFiles(tInputs::Get().Loaded(folder), folder);
    // Kept outside the loop, so that it grows to the largest file once and later passes read
    // without allocating.
    std::vector<char> buffer;
    for (auto _ : state)
      for (const auto& file : files) benchmark::DoNotOptimize(ReadInto(file, buffer));
  };
  RegisterMeasured(name, save, {{tReferenceKind::Floor, floor, "read the same files"}},
                   Milliseconds);
}

} // namespace

void RegisterDataSetBenchmarks() {
  for (int scale : {1, 10, 100}) RegisterLoad(scale);
  for (int scale : {1, 10, 100}) RegisterSave(scale);
  for (int scale : {1, 10, 100}) RegisterSaveUnchanged(scale);
}

} // namespace vorkant::bench
