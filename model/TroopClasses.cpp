/*
 * Tests a unit row against the troop classes and picks the first one that fits. IsOfTroopClass
 * takes its numbers through tTroopTraits, which keeps the unit's class and parameter list after
 * their first lookup. FirstTroopClass gains from that by running one tTroopTraits through the
 * classes in enum order. The row is held by reference, so it must outlive the traits and keep its
 * class meanwhile.
 */
#include "TroopClasses.h"

#include "KVDFields.h"
#include "UnitColumns.h"

namespace vorkant {
namespace {

// Positions in the unit parameters (ColumnParameters) that the classes read.
enum : int {
  ParameterMissile = 3,
  ParameterRunSpeed = 7,
  ParameterCharge = 16,
  ParameterArmour = 18,
  ParameterMorale = 19,
};

bool AboveAndAtMost(int value, int above, int atMost) {
  return value > above && value <= atMost;
}

} // namespace

int tTroopTraits::UnitClass() const {
  // An optional, since 0 is a class of its own (infantry) and cannot stand for "not yet read"; the
  // qualifier reaches the free function that this method hides.
  if (!Class) Class = vorkant::UnitClass(Unit);
  return *Class;
}

int tTroopTraits::Parameter(int k) const {
  // A cast to a reference: a field of another class raises std::bad_cast here rather than giving
  // null.
  if (!Parameters) Parameters = &dynamic_cast<const tKVDIntList&>(Unit.Field(ColumnParameters));
  return Parameters->GetItem(k);
}

int tTroopTraits::SupportRanks() const {
  return Unit.Field(ColumnSupportRanks).IntValue();
}

// A parameter is read only once the class matches: a short parameter list fails only the units
// whose class needs it.
bool IsOfTroopClass(const tTroopTraits& unit, tTroopClass troopClass) {
  auto is = [&](int unitClass) { return unit.UnitClass() == unitClass; };
  auto p = [&](int k) { return unit.Parameter(k); };
  switch (troopClass) {
  case TroopFastCavalry:
    return is(ClassCavalry) && p(ParameterRunSpeed) >= 26;
  case TroopLightCavalry:
    return is(ClassCavalry) && p(ParameterArmour) <= 3;
  case TroopMediumCavalry:
    return is(ClassCavalry) && AboveAndAtMost(p(ParameterArmour), 3, 5);
  case TroopHeavyCavalry:
    return is(ClassCavalry) && p(ParameterArmour) > 5;
  case TroopSpearCavalry:
    return is(ClassCavalry) && p(ParameterMissile) == 0;
  case TroopMissileCavalry:
    return is(ClassCavalry) && p(ParameterMissile) != 0;
  case TroopArtillery:
    return is(ClassArtillery);
  case TroopFodder:
    return p(ParameterMorale) <= 0;
  case TroopFastInfantry:
    return is(ClassInfantry) && p(ParameterRunSpeed) >= 13;
  case TroopLightInfantry:
    return is(ClassInfantry) && p(ParameterArmour) <= 1;
  case TroopMediumInfantry:
    return is(ClassInfantry) && AboveAndAtMost(p(ParameterArmour), 1, 3);
  case TroopHeavyInfantry:
    return is(ClassInfantry) && p(ParameterArmour) > 3;
  case TroopSpearInfantry:
    return is(ClassInfantry) && unit.SupportRanks() > 0;
  case TroopMissileInfantry:
    return is(ClassInfantry) && p(ParameterMissile) != 0;
  case TroopAssaultInfantry:
    return is(ClassInfantry) && p(ParameterCharge) >= 4;
  case TroopAny:
    return true;
  }
  return false;
}

bool IsOfTroopClass(const tKVDTableRow& unit, tTroopClass troopClass) {
  return IsOfTroopClass(tTroopTraits(unit), troopClass);
}

tTroopClass FirstTroopClass(const tTroopTraits& unit) {
  // Order decides: cavalry with run speed 26 and armour 6 is TroopFastCavalry, not
  // TroopHeavyCavalry. The armour bands cover every value, so the spear, missile and assault
  // classes behind them are never returned.
  for (int c = 0; c < TroopAny; ++c)
    if (IsOfTroopClass(unit, static_cast<tTroopClass>(c))) return static_cast<tTroopClass>(c);
  return TroopAny;
}

} // namespace vorkant
