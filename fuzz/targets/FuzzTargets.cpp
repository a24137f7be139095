/*
 * Maps target names to the functions that run them, in one constant table that both lookups share.
 * The functions are declared here and not in the header, so callers reach them through the table.
 * A new target needs its declaration and its entry in the table; without the entry neither lookup
 * finds it.
 */
#include "FuzzTargets.h"

#include <algorithm>

namespace vorkant::fuzz {

void FuzzCommaText(std::string_view input);
void FuzzIniProfile(std::string_view input);
void FuzzFieldCells(std::string_view input);
void FuzzProjectileTable(std::string_view input);
void FuzzBuildingTable(std::string_view input);
void FuzzUnitTable(std::string_view input);
void FuzzStringFile(std::string_view input);
void FuzzStartPositions(std::string_view input);
void FuzzStructure(std::string_view input);
void FuzzPatch(std::string_view input);
void FuzzDataFolder(std::string_view input);
void FuzzDiagnosis(std::string_view input);
void FuzzCsvImport(std::string_view input);

namespace {

constexpr tFuzzTarget Targets[] = {
    {"comma_text", FuzzCommaText},         {"ini_profile", FuzzIniProfile},
    {"field_cells", FuzzFieldCells},       {"projectile_table", FuzzProjectileTable},
    {"building_table", FuzzBuildingTable}, {"unit_table", FuzzUnitTable},
    {"string_file", FuzzStringFile},       {"start_positions", FuzzStartPositions},
    {"structure", FuzzStructure},          {"patch", FuzzPatch},
    {"data_folder", FuzzDataFolder},       {"diagnosis", FuzzDiagnosis},
    {"csv_import", FuzzCsvImport},
};

} // namespace

std::span<const tFuzzTarget> AllTargets() {
  return Targets;
}

// Compares the text exactly, case included, and gives null for an unknown name. The pointer leads
// into the static table, so it stays valid and the caller must not delete it.
const tFuzzTarget* FindTarget(std::string_view name) {
  auto found = std::find_if(std::begin(Targets), std::end(Targets),
                            [&](const tFuzzTarget& t) { return name == t.Name; });
  return found == std::end(Targets) ? nullptr : found;
}

} // namespace vorkant::fuzz
