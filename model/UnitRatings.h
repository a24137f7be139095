#pragma once
// The statistics and rating of a troop, computed from its row of the unit table and the bonuses
// the user chooses to count. Nothing is cached: values follow the row and the options.

#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace vorkant {

class tKVDTable;
class tKVDTableRow;

// The nine options of the troops list, in list order.
enum tRatingOption : int {
  OptionSupportRanks = 0,
  OptionShield = 1,
  OptionAntiCavalry = 2,
  OptionMorale = 3,
  OptionArmourPiercing = 4,
  OptionArmourUpgrades = 5,
  OptionAttackUpgrades = 6,
  OptionNumbers = 7,
  OptionTrainingAndUpkeep = 8,
};
inline constexpr int RatingOptionCount = 9;
using tRatingOptions = std::bitset<RatingOptionCount>;

// Statistic k (1 to 5) of a unit row. Both raise EConvertError naming the column when the unit
// table lacks a column they read, or its column 21 holds no unit parameters.
double UnitStatistic(const tKVDTableRow& unit, int k, const tRatingOptions& options);

// The weighted sum of the five statistics, related to numbers and costs by options 7 and 8.
// A unit without men (numbers 0 or less) rates 0 when either of them is checked; costs that add
// up to nothing leave the cost relation out, as if option 8 were unchecked. The result is
// always finite.
double UnitRating(const tKVDTableRow& unit, const tRatingOptions& options);

// The five statistics and the rating of a unit, from one reading of its row: what a list shows
// of every unit, equal to what UnitStatistic and UnitRating give one by one.
struct tUnitValues {
  double Statistics[5]; // statistic k at k - 1
  double Rating;
};
tUnitValues UnitValues(const tKVDTableRow& unit, const tRatingOptions& options);

// A troop's rating and rank in the data and in a base data set. The rank is the troop's place
// among the troops of its table by rating, 1 for the highest; troops rated alike share one.
struct tRatingChange {
  int Row; // in the data's unit table
  double Rating;
  int Rank;
  std::optional<int> BaseRow; // in the base's unit table; none for a troop the base lacks
  std::optional<double> BaseRating;
  std::optional<int> BaseRank;
};
// Every troop of units, in table order, with the troop of the same name in baseUnits.
std::vector<tRatingChange> CompareRatings(const tKVDTable& units, const tKVDTable& baseUnits,
                                          const tRatingOptions& options);

// The shortest text of at most 15 significant digits: 4, 3.5, 12.25.
std::string StatisticText(double value);
// Three significant digits but no more than three decimals, written with three decimals:
// 0.505, 1.230, 12.300, 0.012, 0.000; four integer digits and more in the general format.
std::string RatingText(double value);
// A change of rating as RatingText writes it, with "+" before a rise: +0.120, -0.050, 0.000.
std::string RatingChangeText(double change);
// Places climbed, with "+" before a climb: +3, -1, 0.
std::string RankChangeText(int placesClimbed);

} // namespace vorkant
