#pragma once
// The classes the troops list filters by: a unit's class and a few of its parameters against
// fixed thresholds. A unit may belong to several classes, or to none but TroopAny.

#include <optional>

namespace vorkant {

class tKVDIntList;
class tKVDTableRow;

// In the order the troops list offers them.
enum tTroopClass : int {
  TroopFastCavalry,
  TroopLightCavalry,
  TroopMediumCavalry,
  TroopHeavyCavalry,
  TroopSpearCavalry,
  TroopMissileCavalry,
  TroopArtillery,
  TroopFodder,
  TroopFastInfantry,
  TroopLightInfantry,
  TroopMediumInfantry,
  TroopHeavyInfantry,
  TroopSpearInfantry,
  TroopMissileInfantry,
  TroopAssaultInfantry,
  TroopAny,
};
inline constexpr int TroopClassCount = TroopAny + 1;

// The cells of a unit row that the classes read, each looked up when first read and then kept:
// testing many classes of one unit finds its fields once.
class tTroopTraits {
public:
  explicit tTroopTraits(const tKVDTableRow& unit) : Unit(unit) {}

  int UnitClass() const;
  int Parameter(int k) const;
  int SupportRanks() const;

private:
  const tKVDTableRow& Unit;
  mutable std::optional<int> Class;
  mutable const tKVDIntList* Parameters = nullptr;
};

// Whether a row of the unit table belongs to the class. The test does not ask whether the unit
// is a troop at all: only TroopFodder and TroopAny can pass a ship or an agent.
bool IsOfTroopClass(const tTroopTraits& unit, tTroopClass troopClass);
bool IsOfTroopClass(const tKVDTableRow& unit, tTroopClass troopClass);
// The first class in list order that the unit belongs to, TroopAny when none: one class for
// each troop, as a chart colours them.
tTroopClass FirstTroopClass(const tTroopTraits& unit);

} // namespace vorkant
