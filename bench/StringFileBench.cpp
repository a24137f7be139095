// One string file of 10^3 to 10^6 entries: load, difference and apply, with the complexity the
// benchmark library fits to the four sizes.
#include "Benchmarks.h"
#include "Floors.h"
#include "Inputs.h"
#include "KVDLoc.h"
#include "Registry.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace vorkant::bench {
namespace {

// The base file, its edited copy and the difference of the copy against the base, loaded once
// per size.
struct tStringFilePair {
  tKVDLocalisation Base, Edited;
  tKVDDifference Difference;
};

const tStringFilePair& Pair(int entries) {
  static std::map<int, std::unique_ptr<tStringFilePair>> pairs;
  // Indexing inserts an empty pointer the first time a size is asked for, so a null pointer means
  // that this size is not loaded yet. The map is static and nothing is taken out of it, so the
  // returned references stay valid between benchmarks.
  std::unique_ptr<tStringFilePair>& pair = pairs[entries];
  if (!pair) {
    pair = std::make_unique<tStringFilePair>();
    pair->Base.LoadFromFile(tInputs::Get().StringFile(entries, tVersion::Base));
    pair->Edited.LoadFromFile(tInputs::Get().StringFile(entries, tVersion::Edited));
    // Needs both files loaded. The difference is taken from the edited side, so its entries are
    // what Apply puts onto the base.
    pair->Edited.Difference(pair->Base, pair->Difference);
  }
  return *pair;
}

int Entries(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Gives the sizes 1000, 10000, 100000 and 1000000. Complexity without an argument lets the
  // library choose the best fitting curve, for which each benchmark has to report its N with
  // SetComplexityN.
  b->RangeMultiplier(10)->Range(1000, 1000000)->Complexity()->Unit(benchmark::kMillisecond);
}

void Load(benchmark::State& state) {
  const std::filesystem::path& path = tInputs::Get().StringFile(Entries(state), tVersion::Base);
  tKVDLocalisation file;
  // The same object is loaded again in each iteration, so neither finding the path nor
  // constructing the object is timed.
  for (auto _ : state) file.LoadFromFile(path);
  state.SetComplexityN(state.range(0));
}

void LoadFloor(benchmark::State& state) {
  const std::filesystem::path& path = tInputs::Get().StringFile(Entries(state), tVersion::Base);
  // DoNotOptimize keeps the compiler from dropping a result that nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(ReadLines({path}));
  state.SetComplexityN(state.range(0));
}

// One sub-list takes all the items: appending to one list must stay linear.
void LoadLongSubList(benchmark::State& state) {
  const std::filesystem::path& path = tInputs::Get().LongSubList(Entries(state));
  tKVDLocalisation file;
  for (auto _ : state) file.LoadFromFile(path);
  state.SetComplexityN(state.range(0));
}

void LoadLongSubListFloor(benchmark::State& state) {
  const std::filesystem::path& path = tInputs::Get().LongSubList(Entries(state));
  for (auto _ : state) benchmark::DoNotOptimize(ReadLines({path}));
  state.SetComplexityN(state.range(0));
}

void LongSubListSizes(benchmark::internal::Benchmark* b) {
  // Ten times the sizes of the other string benchmarks, 10000 up to 10000000, which still fits the
  // int that Entries returns.
  b->RangeMultiplier(10)->Range(10000, 10000000)->Complexity()->Unit(benchmark::kMillisecond);
}

void Difference(benchmark::State& state) {
  // Fetched before the loop: the first request for a size loads two files and computes a
  // difference, which must not count as measured time.
  const tStringFilePair& pair = Pair(Entries(state));
  tKVDDifference out;
  for (auto _ : state) pair.Edited.Difference(pair.Base, out);
  state.SetComplexityN(state.range(0));
}

void DifferenceFloor(benchmark::State& state) {
  const std::string base = ReadBytes(tInputs::Get().StringFile(Entries(state), tVersion::Base));
  const std::string edited = ReadBytes(tInputs::Get().StringFile(Entries(state), tVersion::Edited));
  // The lines are views into the two strings above, so those must live until the loop ends.
  // Sorting here keeps it out of the timing, and the merge relies on that order.
  const std::vector<std::string_view> baseLines = SortedLines(base);
  const std::vector<std::string_view> editedLines = SortedLines(edited);
  for (auto _ : state) benchmark::DoNotOptimize(MergeDifference(baseLines, editedLines));
  state.SetComplexityN(state.range(0));
}

// Every iteration applies the difference onto a freshly loaded base; the load is not timed.
void Apply(benchmark::State& state) {
  const std::filesystem::path& path = tInputs::Get().StringFile(Entries(state), tVersion::Base);
  // Refers into the cached pair, which outlives this benchmark; the difference is only read, so
  // one copy serves all iterations.
  const tStringList& difference = Pair(Entries(state)).Difference.Entries();
  tKVDLocalisation target;
  for (auto _ : state) {
    state.PauseTiming();
    // Applying changes the target, so without a new load the second iteration would apply the
    // difference to strings that already have it.
    target.LoadFromFile(path);
    state.ResumeTiming();
    target.Apply(difference);
  }
  // N is the number of entries in the base file, not in the difference.
  state.SetComplexityN(state.range(0));
}

void ApplyFloor(benchmark::State& state) {
  const tStringFilePair& pair = Pair(Entries(state));
  std::unordered_map<std::string, std::string> strings;
  // Filling the map is preparation and not timed. For a repeated name emplace keeps the first
  // value.
  for (int i = 0; i < pair.Base.Count(); ++i)
    strings.emplace(pair.Base.NameAt(i), pair.Base.Entries().ValueAt(i));
  const tStringList& difference = pair.Difference.Entries();
  // The map is not reset between iterations: the first pass may add names, and from the second on
  // each assignment overwrites an existing one. Building the key string is part of the timed work.
  for (auto _ : state)
    for (int i = 0; i < difference.Count(); ++i)
      strings[std::string(difference.NameAt(i))] = difference.ValueAt(i);
  state.SetComplexityN(state.range(0));
}

} // namespace

// Each measured function is registered together with its floor, the text describing that floor and
// the function that sets the sizes. The sub-list benchmark brings its own, larger sizes.
void RegisterStringFileBenchmarks() {
  RegisterMeasured("strings/load", Load,
                   {{tReferenceKind::Floor, LoadFloor, "read the file and split it into lines"}},
                   Sizes);
  RegisterMeasured(
      "strings/load-one-sub-list", LoadLongSubList,
      {{tReferenceKind::Floor, LoadLongSubListFloor, "read the file and split it into lines"}},
      LongSubListSizes);
  RegisterMeasured("strings/difference", Difference,
                   {{tReferenceKind::Floor, DifferenceFloor,
                     "walk the lines of both files side by side, sorted beforehand as the loaded "
                     "files are, comparing them byte for byte"}},
                   Sizes);
  RegisterMeasured("strings/apply", Apply,
                   {{tReferenceKind::Floor, ApplyFloor,
                     "assign every entry of the difference in a hash map of the base's strings"}},
                   Sizes);
}

} // namespace vorkant::bench
