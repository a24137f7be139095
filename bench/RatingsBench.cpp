// The troops list sorted by rating with all nine options checked, for unit tables of 10^4 and
// 10^5 rows, as the editor fills it: every troop's statistics and rating computed once, for its
// line and for the sort, then the troops sorted by rating.
#include "Benchmarks.h"
#include "Inputs.h"
#include "KVDTables.h"
#include "Registry.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <algorithm>
#include <utility>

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
  std::vector<tUnitValues> shown(troops.size());
  std::vector<std::pair<double, const tKVDTableRow*>> list(troops.size());
  for (auto _ : state) {
    for (size_t t = 0; t < troops.size(); ++t) {
      shown[t] = UnitValues(*troops[t], AllOptions);
      list[t] = {shown[t].Rating, troops[t]};
    }
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(shown.data());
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
