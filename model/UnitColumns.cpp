/*
 * Maps each on-screen text of a unit to a string file and a key suffix, and looks the text up
 * under the unit's key joined with that suffix.
 */
#include "UnitColumns.h"

#include "KVDStruc.h"

namespace vorkant {
namespace {

struct tUnitTextPlace {
  int File;
  std::string_view KeySuffix;
};

// By tUnitText.
constexpr tUnitTextPlace UnitTextPlaces[] = {
    {LocUnitNames, "_Singular"},
    {LocUnitNames, "_Plural"},
    {LocUnitDescriptions, "_desc"},
};

const tUnitTextPlace& PlaceOf(tUnitText text) {
  // The enum value is the index, so UnitTextPlaces must keep the order of tUnitText.
  return UnitTextPlaces[static_cast<int>(text)];
}

} // namespace

int UnitTextFile(tUnitText text) {
  return PlaceOf(text).File;
}

std::string UnitTextKey(std::string_view unitKey, tUnitText text) {
  return std::string(unitKey) + std::string(PlaceOf(text).KeySuffix);
}

std::string UnitText(const tKVDStructureData& data, std::string_view unitKey, tUnitText text) {
  const int file = UnitTextFile(text);
  // StringFile is asked only for an index below the count.
  return file < data.StringFileCount() ? data.StringFile(file).ValueOf(UnitTextKey(unitKey, text))
                                       : std::string();
}

} // namespace vorkant
