#pragma once
// Game files as text for `git diff`: one cell, string or sub-list item per line.

#include "KVDStruc.h"

#include <filesystem>
#include <ostream>

namespace vorkant {

// Prints a table file, a patch or a string file (told apart by what the file holds, as git
// hands over a copy under another name) as UTF-8 lines "place: text".
void PrintAsText(const tKVDStructureData& structure, const std::filesystem::path& file,
                 std::ostream& out);

} // namespace vorkant
