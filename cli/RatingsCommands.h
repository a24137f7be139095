#pragma once
// The ratings of the troops, alone or against a base data set, as text, CSV or JSON.

#include "CliSupport.h"
#include "UnitRatings.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace vorkant {

struct tRatingsReport {
  std::filesystem::path Structure; // named when the unit table's columns do not fit the ratings
  tRatingOptions Options;
  tOutputFormat Format;
};

tRatingOptions OptionsOf(const std::vector<int>& checked);

// Every troop's five statistics and rating, in table order.
void PrintRatings(const tKVDStructureData& data, const tRatingsReport& report, std::ostream& out);
// Every troop's rating and rank here and in the base, the largest change of rating first (troops
// the base lacks before all).
void PrintRatingChanges(const tKVDStructureData& data, const tKVDStructureData& base,
                        const tRatingsReport& report, std::ostream& out);

} // namespace vorkant
