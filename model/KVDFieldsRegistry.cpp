// The field classes by type position, as the structure description binds its type names.

#include "KVDFields.h"

namespace vorkant {

const tKVDFieldClass* RegistryFieldClass(int position) {
  // Positions 12 to 14 and 16 to 18 are type names of their own that read as plain text.
  static const tKVDFieldClass* const Classes[RegistryFieldClassCount] = {
      &tKVDField::ClassInfo,       &tKVDIntField::ClassInfo, &tKVDFloatField::ClassInfo,
      &tKVDEnumField::ClassInfo,   &tKVDEnumSet::ClassInfo,  &tKVDIntParams::ClassInfo,
      &tKVDFloatParams::ClassInfo, &tKVDBuildSet::ClassInfo, &tKVDUnitParams::ClassInfo,
      &tKVDShipInfo::ClassInfo,    &tKVDIntList::ClassInfo,  &tKVDFloatList::ClassInfo,
      &tKVDField::ClassInfo,       &tKVDField::ClassInfo,    &tKVDField::ClassInfo,
      &tKVDFloatMatrix::ClassInfo, &tKVDField::ClassInfo,    &tKVDField::ClassInfo,
      &tKVDField::ClassInfo};
  if (position < 0 || position >= RegistryFieldClassCount) return nullptr;
  return Classes[position];
}

} // namespace vorkant
