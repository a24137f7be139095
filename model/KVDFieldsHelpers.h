#pragma once
// Helpers the KVDFields parts share: guarded value-list lookups, element index checks and text
// slicing that never reads outside the text.

#include "Errors.h"
#include "StringList.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>

namespace vorkant::fields {

[[noreturn]] inline void IndexError(int i) {
  throw EListError(fmt::format("List index out of bounds ({})", i));
}

inline void CheckIndex(int i, std::size_t size) {
  if (i < 0 || static_cast<std::size_t>(i) >= size) IndexError(i);
}

// A field may have no value list; it then has no entries.
inline int EntryCount(const tStringList* list) {
  return list ? list->Count() : 0;
}

// The entry whose name part is name, -1 when there is none.
inline int IndexOfEntry(const tStringList* list, std::string_view name) {
  return list ? list->IndexOfName(name) : -1;
}

inline std::string_view EntryName(const tStringList* list, int i) {
  if (!list) IndexError(i);
  return list->NameAt(i);
}

// The characters from..to-1 of text, both ends held inside the text.
inline std::string_view Slice(std::string_view text, std::size_t from, std::size_t to) {
  from = std::min(from, text.size());
  to = std::clamp(to, from, text.size());
  return text.substr(from, to - from);
}

// The text inside an opening quote (or brace, when allowed) and the last character, whatever
// that is; other texts are returned whole.
inline std::string_view Enclosed(std::string_view text, bool braceOpens) {
  if (text.empty() || (text.front() != '"' && !(braceOpens && text.front() == '{'))) return text;
  return Slice(text, 1, text.size() - 1);
}

} // namespace vorkant::fields
