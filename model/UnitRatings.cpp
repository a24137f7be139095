#include "UnitRatings.h"

#include "KVDFields.h"
#include "KVDNumbers.h"
#include "KVDTables.h"

#include <charconv>
#include <cmath>

namespace vorkant {
namespace {

// Columns of the unit table the computations read.
enum : int {
  ColumnRecruitCost = 2,
  ColumnUpkeepCost = 3,
  ColumnMen = 7,
  ColumnMoraleBonus = 18,
  ColumnParameters = 21,
  ColumnSupportRanks = 34,
  ColumnShieldCode = 37,
  ColumnShieldDefence = 38,
  ColumnShieldSize = 39,
  ColumnArmourPiercing = 40,
  ColumnChargeBonus = 41,
  ColumnDefenceBonus = 42,
};
constexpr int FirstRatedParameter = 15;

double C(const tKVDTableRow& unit, int column) {
  return unit.Field(column).IntValue();
}

double P(const tKVDTableRow& unit, int k) {
  const auto& parameters = dynamic_cast<const tKVDIntList&>(unit.Field(ColumnParameters));
  return parameters.GetItem(FirstRatedParameter - 1 + k);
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

} // namespace

double UnitStatistic(const tKVDTableRow& unit, int k, const tRatingOptions& options) {
  double s = P(unit, k);
  auto with = [&](tRatingOption option, double term) {
    if (options[option]) s += term;
  };
  switch (k) {
  case 1:
    with(OptionSupportRanks, C(unit, ColumnSupportRanks));
    break;
  case 2:
    with(OptionSupportRanks, C(unit, ColumnSupportRanks) / 2);
    with(OptionAntiCavalry, C(unit, ColumnChargeBonus));
    with(OptionArmourPiercing, 2 * C(unit, ColumnArmourPiercing));
    with(OptionAttackUpgrades, 4);
    break;
  case 3:
    with(OptionSupportRanks, C(unit, ColumnSupportRanks));
    with(OptionShield, C(unit, ColumnShieldDefence) *
                           (C(unit, ColumnShieldSize) / 2 *
                            ShieldArmourFactor(unit.Field(ColumnShieldCode).IntValue())));
    with(OptionAntiCavalry, C(unit, ColumnDefenceBonus));
    break;
  case 4:
    with(OptionShield, ShieldDefence(unit.Field(ColumnShieldCode).IntValue()));
    with(OptionArmourUpgrades, 4);
    break;
  case 5:
    with(OptionMorale, C(unit, ColumnMoraleBonus));
    break;
  }
  return s;
}

double UnitRating(const tKVDTableRow& unit, const tRatingOptions& options) {
  auto s = [&](int k) { return UnitStatistic(unit, k, options); };
  double base = (s(1) - 1) * 0.125 / 7 + (s(2) + 2) * 0.25 / 8 + (s(3) + 4) * 0.25 / 13 +
                (s(4) - 1) * 0.25 / 8 + (s(5) + 2) * 0.125 / 14;
  const bool byNumbers = options[OptionNumbers];
  const bool byCosts = options[OptionTrainingAndUpkeep];
  const double men = C(unit, ColumnMen), recruit = C(unit, ColumnRecruitCost),
               upkeep = C(unit, ColumnUpkeepCost);
  if ((byNumbers || byCosts) && men <= 0) return 0;
  const double numbersFactor = byNumbers ? std::exp(0.6 * std::log(men / 100)) : 1;
  double rating = base * numbersFactor;
  if (byCosts) {
    double divisor =
        byNumbers ? men * upkeep / 8 + recruit * 0.2 : upkeep / 8 + recruit * 0.2 / men;
    if (divisor != 0) rating = base * (byNumbers ? 110 : 1.1) / divisor * numbersFactor;
  }
  return std::isfinite(rating) ? rating : 0;
}

std::string StatisticText(double value) {
  return FormatGeneral(value, 15, 1);
}

std::string RatingText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0.000";
  int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  int decimals = std::min(3, 3 - integerDigits);
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (std::fabs(rounded) >= 1000) return FormatGeneral(rounded, 15, 1);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  return text == "-0.000" ? "0.000" : text;
}

} // namespace vorkant
