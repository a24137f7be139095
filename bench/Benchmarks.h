#pragma once
// The benchmark groups, registered by main in the order they run and appear in the report.

namespace vorkant::bench {

void RegisterDataSetBenchmarks();
void RegisterStringFileBenchmarks();
void RegisterUnitTableBenchmarks();
void RegisterPatchBenchmarks();
void RegisterRatingsBenchmarks();
void RegisterMassEditBenchmarks();
void RegisterProcessBenchmarks();

} // namespace vorkant::bench
