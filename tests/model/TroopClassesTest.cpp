#include "TroopClasses.h"

#include "KVDFields.h"
#include "KVDStruc.h"
#include "UnitColumns.h"

#include <gtest/gtest.h>

using namespace vorkant;

namespace {

const tKVDStructureData& Demo() {
  static const auto data = [] {
    auto loaded = std::make_unique<tKVDStructureData>(VORKANT_DATA "/kvdstruc.ini");
    loaded->LoadDirectory(VORKANT_DATA "/demo-game");
    return loaded;
  }();
  return *data;
}

const tKVDTableRow& DemoUnit(const std::string& key) {
  const tKVDTable& units = Demo().Table(TableUnits);
  for (int i = 0; i < units.RowCount(); ++i)
    if (units.Row(i).Field(ColumnUnitKey).GetText() == key) return units.Row(i);
  throw std::invalid_argument("no demo unit " + key);
}

std::vector<tTroopClass> ClassesOf(const tKVDTableRow& unit) {
  std::vector<tTroopClass> classes;
  for (int c = 0; c < TroopClassCount; ++c)
    if (IsOfTroopClass(unit, static_cast<tTroopClass>(c))) classes.push_back(tTroopClass(c));
  return classes;
}

} // namespace

// Parameters of the demo units in the comments: missile, run speed, charge, armour, morale.
TEST(TroopClasses, DemoUnitsBelongToTheClassesTheirParametersSay) {
  struct Case {
    const char* unit;
    std::vector<tTroopClass> classes;
  } cases[] = {
      // Infantry: fast from run speed 13, light to armour 1, medium to 3, assault from charge 4.
      {"north_militia", {TroopLightInfantry, TroopAny}},
      {"north_spearmen", {TroopLightInfantry, TroopSpearInfantry, TroopAny}},  // support ranks 1
      {"north_axemen", {TroopMediumInfantry, TroopAssaultInfantry, TroopAny}}, // run 12, armour 2
      {"north_swordsmen", {TroopMediumInfantry, TroopAssaultInfantry, TroopAny}},   // 3, charge 4
      {"north_shieldbearers", {TroopMediumInfantry, TroopSpearInfantry, TroopAny}}, // charge 3
      {"west_swordsmen", {TroopHeavyInfantry, TroopAny}},                           // armour 4
      {"north_javelinmen", {TroopFastInfantry, TroopLightInfantry, TroopMissileInfantry, TroopAny}},
      {"south_slingers", // morale 0
       {TroopFodder, TroopFastInfantry, TroopLightInfantry, TroopMissileInfantry, TroopAny}},
      // Cavalry: fast from run speed 26, light to armour 3, medium to 5; spear without missile.
      {"steppe_lancers", {TroopFastCavalry, TroopLightCavalry, TroopSpearCavalry, TroopAny}},
      {"south_lancers", {TroopMediumCavalry, TroopSpearCavalry, TroopAny}},    // run 25, armour 4
      {"north_medium_cav", {TroopMediumCavalry, TroopSpearCavalry, TroopAny}}, // armour 5
      {"west_knights", {TroopHeavyCavalry, TroopSpearCavalry, TroopAny}},
      {"north_horse_javelins",
       {TroopFastCavalry, TroopLightCavalry, TroopMissileCavalry, TroopAny}},
      // Artillery by class alone, its missile and armour notwithstanding.
      {"ballista", {TroopArtillery, TroopAny}},
      // Ships and agents: only fodder, by morale, and any.
      {"river_boat", {TroopFodder, TroopAny}},
      {"strug", {TroopAny}},
      {"spy", {TroopFodder, TroopAny}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassesOf(DemoUnit(c.unit)), c.classes) << c.unit;
}

TEST(TroopClasses, ParametersAreReadOnlyForUnitsOfTheClass) {
  // A unit table whose parameters end before the armour: only tests that read it fail.
  tStringList params, rowNames;
  for (int i = 0; i < 8; ++i) params.Add("p" + std::to_string(i) + "=");
  auto columns = std::make_shared<tKVDFieldTypeArr>();
  for (int c = 0; c <= ColumnSupportRanks; ++c)
    columns->push_back(
        {c == ColumnParameters ? &tKVDIntParams::ClassInfo : &tKVDIntField::ClassInfo,
         c == ColumnParameters ? &params : nullptr});
  tKVDTable table("UNITS", columns, &rowNames, KindNamedRows);
  tKVDTableRow infantry(table);
  infantry.Field(ColumnClass).SetIntValue(ClassInfantry);
  for (tTroopClass other :
       {TroopLightCavalry, TroopMediumCavalry, TroopHeavyCavalry, TroopArtillery})
    EXPECT_FALSE(IsOfTroopClass(infantry, other));
  EXPECT_TRUE(IsOfTroopClass(infantry, TroopAny));
  EXPECT_FALSE(IsOfTroopClass(infantry, TroopFastInfantry)); // run speed 0
  EXPECT_THROW(IsOfTroopClass(infantry, TroopHeavyInfantry), EListError);
}
