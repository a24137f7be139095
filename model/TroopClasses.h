#pragma once
// The classes the troops list filters by: a unit's class and a few of its parameters against
// fixed thresholds. A unit may belong to several classes, or to none but TroopAny.

namespace vorkant {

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

// Whether a row of the unit table belongs to the class. The test does not ask whether the unit
// is a troop at all: only TroopFodder and TroopAny can pass a ship or an agent.
bool IsOfTroopClass(const tKVDTableRow& unit, tTroopClass troopClass);
// The first class in list order that the unit belongs to, TroopAny when none: one class for
// each troop, as a chart colours them.
tTroopClass FirstTroopClass(const tKVDTableRow& unit);

} // namespace vorkant
