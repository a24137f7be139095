#pragma once
// Columns of the unit table that the program reads at fixed positions; the structure
// description must put these types there.

#include "KVDTables.h"

#include <string>
#include <string_view>

namespace vorkant {

class tKVDStructureData;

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

// A unit's class, the value of ColumnClass: 0 infantry, 1 cavalry and 2 artillery are the
// troops; 3 ships; 4 is listed nowhere; 5 and above agents.
enum : int {
  ClassInfantry = 0,
  ClassCavalry = 1,
  ClassArtillery = 2,
  ClassShip = 3,
  ClassFirstAgent = 5,
};
inline int UnitClass(const tKVDTableRow& unit) {
  return unit.Field(ColumnClass).IntValue();
}
inline bool IsTroop(const tKVDTableRow& unit) {
  return UnitClass(unit) < ClassShip;
}

// The on-screen texts of a unit, keyed in the string files by its key (ColumnUnitKey) and a
// suffix of each text's own.
enum class tUnitText { Singular, Plural, Description };
// LocUnitNames for the names, LocUnitDescriptions for the description.
int UnitTextFile(tUnitText text);
std::string UnitTextKey(std::string_view unitKey, tUnitText text);
// The text of a unit in the data set; empty when its key or its string file is absent.
std::string UnitText(const tKVDStructureData& data, std::string_view unitKey, tUnitText text);

} // namespace vorkant
