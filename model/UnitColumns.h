#pragma once
// Columns of the unit table that the program reads at fixed positions; the structure
// description must put these types there.

namespace vorkant {

enum tUnitColumn : int {
  ColumnUnitKey = 0,
  ColumnClass = 1,
  ColumnRecruitCost = 2,
  ColumnUpkeepCost = 3,
  ColumnMen = 7,
  ColumnMoraleBonus = 18,
  ColumnPeriods = 19,
  ColumnParameters = 21,
  ColumnFactions = 28,
  ColumnCultures = 32,
  ColumnShip = 33,
  ColumnSupportRanks = 34,
  ColumnShieldCode = 37,
  ColumnShieldDefence = 38,
  ColumnShieldSize = 39,
  ColumnArmourPiercing = 40,
  ColumnChargeBonus = 41,
  ColumnDefenceBonus = 42,
};

} // namespace vorkant
