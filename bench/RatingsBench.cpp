// The troops list sorted by rating with all nine options checked, for unit tables of 10^4 and
// 10^5 rows: every troop's statistics and rating computed for its line, then the troops sorted
// with both ratings recomputed at every comparison, as nothing is cached.
#include "Benchmarks.h"
#include "Inputs.h"
#include "KVDTables.h"
#include "Registry.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <algorithm>

namespace vorkant::bench {
namespace {

const tRatingOptions AllOptions = tRatingOptions().set();

std::vector<const tKVDTableRow*> Troops(const benchmark::State& state) {
  const std::filesystem::path& folder =
      tInputs::Get().UnitTableSet(static_cast<int>(state.range(0)), tVersion::Base);
  const tKVDTable& units = tInputs::Get().Loaded(folder).Table(TableUnits);
  std::vector<const tKVDTableRow*> troops;
  for (int r = 0; r < units.RowCount(); ++r)
    if (IsTroop(units.Row(r))) troops.push_back(&units.Row(r));
  return troops;
}

void Ratings(benchmark::State& state) {
  const std::vector<const tKVDTableRow*> troops = Troops(state);
  std::vector<double> shown(6 * troops.size());
  for (auto _ : state) {
    std::vector<const tKVDTableRow*> list = troops;
    for (size_t t = 0; t < list.size(); ++t) {
      for (int k = 1; k <= 5; ++k)
        shown[6 * t + static_cast<size_t>(k - 1)] = UnitStatistic(*list[t], k, AllOptions);
      shown[6 * t + 5] = UnitRating(*list[t], AllOptions);
    }
    std::sort(list.begin(), list.end(), [](const tKVDTableRow* a, const tKVDTableRow* b) {
      return UnitRating(*a, AllOptions) < UnitRating(*b, AllOptions);
    });
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["troops"] = static_cast<double>(troops.size());
}

// Sorting the same number of ratings computed beforehand.
void RatingsFloor(benchmark::State& state) {
  std::vector<double> ratings;
  for (const tKVDTableRow* troop : Troops(state)) ratings.push_back(UnitRating(*troop, AllOptions));
  for (auto _ : state) {
    std::vector<double> sorted = ratings;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}

} // namespace

void RegisterRatingsBenchmarks() {
  RegisterMeasured("ratings/sort", Ratings,
                   {{tReferenceKind::Floor, RatingsFloor,
                     "sort the same number of ratings computed beforehand"}},
                   [](benchmark::internal::Benchmark* b) {
                     b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
                   });
}

} // namespace vorkant::bench
