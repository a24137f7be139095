#pragma once
// Helpers the KVDFields parts share: guarded value-list lookups, and their index errors.

#include "Errors.h"
#include "StringList.h"

#include <fmt/format.h>
#include <string_view>

namespace vorkant::fields {

[[noreturn]] inline void IndexError(int i) {
  throw EListError(fmt::format("List index out of bounds ({})", i));
}

// The entry whose name part is name, -1 when there is none.
inline int IndexOfEntry(const tStringList* list, std::string_view name) {
  return list ? list->IndexOfName(name) : -1;
}

inline std::string_view EntryName(const tStringList* list, int i) {
  if (!list) IndexError(i);
  return list->NameAt(i);
}

} // namespace vorkant::fields
