/*
 * Rates units by five statistics computed from their table row, and compares the ratings of two
 * unit tables. ReadInputs gathers the cells, Statistic adds the terms the options switch on, and
 * Rating weighs the results and relates them to men and costs. CompareRatings ranks the troops of
 * both tables through RankedTroops and pairs them by row name. A missing column raises
 * EConvertError, to which RankedTroops adds the row. The text functions at the end format ratings
 * and changes for display.
 */
#include "UnitRatings.h"

#include "Errors.h"
#include "KVDFields.h"
#include "KVDNumbers.h"
#include "KVDTables.h"
#include "UnitColumns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <functional>

namespace vorkant {
namespace {

constexpr int FirstRatedParameter = 15;

// What the computations read from a unit's row, read once for all five statistics.
struct tUnitInputs {
  double Parameters[5]; // parameters 15 to 19
  double SupportRanks, ShieldDefence, ShieldSize, ArmourPiercing, ChargeBonus, DefenceBonus;
  double MoraleBonus, Men, RecruitCost, UpkeepCost;
  int ShieldCode;
};

// A structure description may give the unit table fewer columns, or other types, than the
// ratings read.
const tKVDField& RatedField(const tKVDTableRow& unit, int column) {
  if (column >= unit.FieldCount())
    throw EConvertError(
        fmt::format("column {}: the unit table has only {} columns", column, unit.FieldCount()));
  return unit.ReadField(column);
}

const tKVDIntList& RatedParameters(const tKVDTableRow& unit) {
  const tKVDField& field = RatedField(unit, ColumnParameters);
  const auto* parameters = dynamic_cast<const tKVDIntList*>(&field);
  if (!parameters)
    throw EConvertError(fmt::format("column {} is of the field class {}, not unit parameters",
                                    ColumnParameters, field.Class().Name));
  return *parameters;
}

// Reads every input whatever the options are, so a missing column fails even when the option that
// would use it is off.
tUnitInputs ReadInputs(const tKVDTableRow& unit) {
  auto c = [&](int column) { return static_cast<double>(RatedField(unit, column).IntValue()); };
  const tKVDIntList& parameters = RatedParameters(unit);
  tUnitInputs in{};
  for (int k = 1; k <= 5; ++k)
    in.Parameters[k - 1] = parameters.GetItem(FirstRatedParameter - 1 + k);
  in.SupportRanks = c(ColumnSupportRanks);
  in.ShieldDefence = c(ColumnShieldDefence);
  in.ShieldSize = c(ColumnShieldSize);
  in.ArmourPiercing = c(ColumnArmourPiercing);
  in.ChargeBonus = c(ColumnChargeBonus);
  in.DefenceBonus = c(ColumnDefenceBonus);
  in.MoraleBonus = c(ColumnMoraleBonus);
  in.Men = c(ColumnMen);
  in.RecruitCost = c(ColumnRecruitCost);
  in.UpkeepCost = c(ColumnUpkeepCost);
  in.ShieldCode = RatedField(unit, ColumnShieldCode).IntValue();
  return in;
}

// What the shield code of column 37 adds to defence (statistic 4) and to armour (statistic 3).
int ShieldDefence(int code) {
  static constexpr int table[] = {0, 1, 2, 1, 3};
  return code >= 0 && code < 5 ? table[code] : 0;
}
int ShieldArmourFactor(int code) {
  static constexpr int table[] = {0, 2, 2, 1, 0};
  return code >= 0 && code < 5 ? table[code] : 0;
}

// k must be 1 to 5: it indexes Parameters before the switch.
double Statistic(const tUnitInputs& in, int k, const tRatingOptions& options) {
  double s = in.Parameters[k - 1];
  auto with = [&](tRatingOption option, double term) {
    if (options[option]) s += term;
  };
  switch (k) {
  case 1:
    with(OptionSupportRanks, in.SupportRanks);
    break;
  case 2:
    with(OptionSupportRanks, in.SupportRanks / 2);
    with(OptionAntiCavalry, in.ChargeBonus);
    with(OptionArmourPiercing, 2 * in.ArmourPiercing);
    with(OptionAttackUpgrades, 4);
    break;
  case 3:
    with(OptionSupportRanks, in.SupportRanks);
    // Worked in doubles, so an odd size keeps its half: defence 4, size 3 and code 1 give 4 * (3 /
    // 2 * 2) = 12.
    with(OptionShield, in.ShieldDefence * (in.ShieldSize / 2 * ShieldArmourFactor(in.ShieldCode)));
    with(OptionAntiCavalry, in.DefenceBonus);
    break;
  case 4:
    with(OptionShield, ShieldDefence(in.ShieldCode));
    with(OptionArmourUpgrades, 4);
    break;
  case 5:
    with(OptionMorale, in.MoraleBonus);
    break;
  }
  return s;
}

// The weighted sum of the five statistics, related to numbers and costs.
double Rating(const tUnitInputs& in, const tRatingOptions& options) {
  auto s = [&](int k) { return Statistic(in, k, options); };
  // Each statistic is shifted and scaled, then weighted; the weights sum to 1. Statistics of 8, 6,
  // 9, 9 and 12 make every quotient 1 and so a base of 1, while 1, -2, -4, 1 and -2 give 0.
  double base = (s(1) - 1) * 0.125 / 7 + (s(2) + 2) * 0.25 / 8 + (s(3) + 4) * 0.25 / 13 +
                (s(4) - 1) * 0.25 / 8 + (s(5) + 2) * 0.125 / 14;
  const bool byNumbers = options[OptionNumbers];
  const bool byCosts = options[OptionTrainingAndUpkeep];
  const double men = in.Men, recruit = in.RecruitCost, upkeep = in.UpkeepCost;
  // The logarithm and the division by men below both need a positive number.
  if ((byNumbers || byCosts) && men <= 0) return 0;
  // This is men / 100 to the power 0.6: 1 for 100 men, about 1.52 for 200.
  const double numbersFactor = byNumbers ? std::exp(0.6 * std::log(men / 100)) : 1;
  double rating = base * numbersFactor;
  if (byCosts) {
    // For 100 men, upkeep 160 and recruiting 1000 the divisor is 2000 + 200 = 2200 with numbers
    // and 20 + 2 = 22 without; 110 / 2200 and 1.1 / 22 are both 0.05, so the two forms agree at
    // 100 men.
    double divisor =
        byNumbers ? men * upkeep / 8 + recruit * 0.2 : upkeep / 8 + recruit * 0.2 / men;
    if (divisor != 0) rating = base * (byNumbers ? 110 : 1.1) / divisor * numbersFactor;
  }
  // RankedTroops sorts the ratings, and a NaN would break the order its comparison needs. Negative
  // ratings pass unchanged.
  return std::isfinite(rating) ? rating : 0;
}

} // namespace

double UnitStatistic(const tKVDTableRow& unit, int k, const tRatingOptions& options) {
  return Statistic(ReadInputs(unit), k, options);
}

double UnitRating(const tKVDTableRow& unit, const tRatingOptions& options) {
  return Rating(ReadInputs(unit), options);
}

tUnitValues UnitValues(const tKVDTableRow& unit, const tRatingOptions& options) {
  const tUnitInputs in = ReadInputs(unit);
  tUnitValues values{};
  for (int k = 1; k <= 5; ++k) values.Statistics[k - 1] = Statistic(in, k, options);
  values.Rating = Rating(in, options);
  return values;
}

namespace {

// Parallel lists, one entry per troop: index t is a place among the troops, and Rows[t] is the row
// in the table.
struct tRankedTroops {
  std::vector<int> Rows;
  std::vector<double> Ratings;
  std::vector<int> Ranks;
};

tRankedTroops RankedTroops(const tKVDTable& units, const tRatingOptions& options) {
  tRankedTroops troops;
  for (int r = 0; r < units.RowCount(); ++r) {
    if (!IsTroop(units.Row(r))) continue;
    troops.Rows.push_back(r);
    try {
      troops.Ratings.push_back(UnitRating(units.Row(r), options));
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("row {} \"{}\", {}", r, units.RowName(r), e.what()));
    }
  }
  std::vector<double> descending = troops.Ratings;
  std::sort(descending.begin(), descending.end(), std::greater<>());
  // The rank is one more than the number of strictly better ratings, found as the first place in
  // descending order that is not greater: 9, 7, 7, 4 rank 1, 2, 2, 4.
  for (double rating : troops.Ratings)
    troops.Ranks.push_back(1 +
                           static_cast<int>(std::lower_bound(descending.begin(), descending.end(),
                                                             rating, std::greater<>()) -
                                            descending.begin()));
  return troops;
}

} // namespace

std::vector<tRatingChange> CompareRatings(const tKVDTable& units, const tKVDTable& baseUnits,
                                          const tRatingOptions& options) {
  const tRankedTroops now = RankedTroops(units, options);
  const tRankedTroops base = RankedTroops(baseUnits, options);
  std::vector<int> baseTroopOfRow(static_cast<size_t>(baseUnits.RowCount()), -1);
  for (size_t t = 0; t < base.Rows.size(); ++t)
    baseTroopOfRow[static_cast<size_t>(base.Rows[t])] = static_cast<int>(t);
  std::vector<tRatingChange> changes;
  for (size_t t = 0; t < now.Rows.size(); ++t) {
    tRatingChange change{now.Rows[t], now.Ratings[t], now.Ranks[t], {}, {}, {}};
    const int baseRow = baseUnits.RowIndexOf(units.RowName(now.Rows[t]));
    // A unit that is absent from the base, or no troop there, keeps the base members as {} left
    // them; troops found only in the base give no entry.
    if (baseRow >= 0 && baseTroopOfRow[static_cast<size_t>(baseRow)] >= 0) {
      const auto b = static_cast<size_t>(baseTroopOfRow[static_cast<size_t>(baseRow)]);
      change.BaseRow = baseRow;
      change.BaseRating = base.Ratings[b];
      change.BaseRank = base.Ranks[b];
    }
    changes.push_back(change);
  }
  return changes;
}

std::string StatisticText(double value) {
  return FormatGeneral(value, 15, 1);
}

std::string RatingText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0.000";
  // Three significant digits, at most three decimals: 12.34 has two integer digits, so one decimal
  // remains and 12.3 prints as 12.300; 1234 gets -1 decimals and rounds to 1230. Zero has returned
  // earlier because its logarithm is infinite.
  int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  int decimals = std::min(3, 3 - integerDigits);
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  // Tests the rounded value, not the given one: 999.6 becomes 1000 and belongs here.
  if (std::fabs(rounded) >= 1000) return FormatGeneral(rounded, 15, 1);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  // A small negative such as -0.0003 rounds to minus zero.
  return text == "-0.000" ? "0.000" : text;
}

std::string RatingChangeText(double change) {
  const std::string text = RatingText(change);
  // The text is tested too: a rise of 0.0002 shows as 0.000 and gets no plus.
  return change > 0 && text != "0.000" ? "+" + text : text;
}

std::string RankChangeText(int placesClimbed) {
  return (placesClimbed > 0 ? "+" : "") + std::to_string(placesClimbed);
}

} // namespace vorkant
