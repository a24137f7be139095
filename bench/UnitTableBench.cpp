// One unit table of 10^3 to 10^5 rows: load, save and difference. The table is read as patch
// making reads a base table: beside a loaded data set whose name lists it borrows.
#include "Benchmarks.h"
#include "Floors.h"
#include "Inputs.h"
#include "Registry.h"

namespace vorkant::bench {
namespace {

// The benchmark's argument is the number of rows, and with the version it selects the generated
// data set.
const std::filesystem::path& Folder(const benchmark::State& state, tVersion version) {
  return tInputs::Get().UnitTableSet(static_cast<int>(state.range(0)), version);
}

std::filesystem::path UnitFile(const benchmark::State& state, tVersion version) {
  const std::filesystem::path& folder = Folder(state, version);
  // The data set knows the file name of its unit table, so it has to be loaded before the path can
  // be formed.
  return tInputs::Get().Loaded(folder).TableFilePath(folder, TableUnits);
}

// An empty unit table with the columns and row names of the data set loaded from that folder.
tKVDTable EmptyUnitTable(const std::filesystem::path& folder) {
  const tKVDStructureData& data = tInputs::Get().Loaded(folder);
  const tKVDTable& units = data.Table(TableUnits);
  // The table gets the address of the data set's row names, not a list of its own, so the data set
  // must stay loaded as long as the table is in use.
  return tKVDTable(units.HeaderMarker(), data.FieldTypes(TableUnits), &units.RowNames(),
                   units.Kind());
}

const tKVDTable& LoadedUnits(const std::filesystem::path& folder) {
  return tInputs::Get().Loaded(folder).Table(TableUnits);
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Three sizes: 1000, 10000 and 100000 rows.
  b->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
}

void Load(benchmark::State& state) {
  // The data set is loaded and the empty table built before the loop, which leaves only the
  // reading of the one file to be timed.
  tKVDTable table = EmptyUnitTable(Folder(state, tVersion::Base));
  const std::filesystem::path file = UnitFile(state, tVersion::Base);
  for (auto _ : state) table.LoadFromFile(file);
  state.SetComplexityN(state.range(0));
}

void LoadFloor(benchmark::State& state) {
  const std::filesystem::path file = UnitFile(state, tVersion::Base);
  for (auto _ : state) benchmark::DoNotOptimize(ReadLines({file}));
  state.SetComplexityN(state.range(0));
}

std::filesystem::path SaveTarget(const benchmark::State& state) {
  // The row count in the folder name keeps the sizes apart, as in units-save-1000. Save and
  // SaveFloor write to the same target for a given size.
  return tInputs::Get().Scratch("units-save-" + std::to_string(state.range(0))) / "ab_units.txt";
}

void Save(benchmark::State& state) {
  const tKVDTable& units = LoadedUnits(Folder(state, tVersion::Base));
  const std::filesystem::path target = SaveTarget(state);
  // From the second iteration on, the save replaces the file that the one before it wrote.
  for (auto _ : state) units.SaveToFile(target);
  state.SetComplexityN(state.range(0));
}

void SaveFloor(benchmark::State& state) {
  const std::filesystem::path target = SaveTarget(state);
  // Saved once beforehand so that the file exists and holds the bytes Save would write. Contents
  // then takes them into memory, and the loop times the writing without the formatting.
  LoadedUnits(Folder(state, tVersion::Base)).SaveToFile(target);
  const auto contents = Contents({target});
  for (auto _ : state) WriteAtomically(contents);
  state.SetComplexityN(state.range(0));
}

// The edited table against its base, as patch making compares them.
void Difference(benchmark::State& state) {
  const std::filesystem::path& edited = Folder(state, tVersion::Edited);
  // The base rows are read with the columns and row names of the edited data set, not with those
  // of their own, so both sides of the comparison rest on the same lists.
  tKVDTable base = EmptyUnitTable(edited);
  base.LoadFromFile(UnitFile(state, tVersion::Base));
  tStringList out;
  for (auto _ : state) LoadedUnits(edited).Difference(base, out);
  state.SetComplexityN(state.range(0));
}

void DifferenceFloor(benchmark::State& state) {
  // Only the reading is done beforehand. HashDifference gets the raw text, so finding the lines in
  // it is timed, unlike in the floor of the string files, whose lines are split and sorted before
  // the loop.
  const std::string base = ReadBytes(UnitFile(state, tVersion::Base));
  const std::string edited = ReadBytes(UnitFile(state, tVersion::Edited));
  for (auto _ : state) benchmark::DoNotOptimize(HashDifference(base, edited));
  state.SetComplexityN(state.range(0));
}

} // namespace

// All three benchmarks share the sizes, and each is registered with a floor that works on the same
// unit table files or, for saving, on the same bytes.
void RegisterUnitTableBenchmarks() {
  RegisterMeasured("units/load", Load,
                   {{tReferenceKind::Floor, LoadFloor, "read the file and split it into lines"}},
                   Sizes);
  RegisterMeasured("units/save", Save,
                   {{tReferenceKind::Floor, SaveFloor,
                     "write the same bytes through a temporary file flushed to disk and renamed"}},
                   Sizes);
  RegisterMeasured("units/difference", Difference,
                   {{tReferenceKind::Floor, DifferenceFloor,
                     "hash the row lines of the base file, then look up every row line of the "
                     "edited one"}},
                   Sizes);
}

} // namespace vorkant::bench
