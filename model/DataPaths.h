#pragma once
// Paths of a data set. Folder values of the structure description are written as on Windows
// ("\data\text"); names are Windows-1251 text. Game folders copied from Windows often differ in
// letter case from what the structure names, so a name that does not exist as written is looked
// up case-free in its folder.

#include <filesystem>
#include <string_view>

namespace vorkant {

// The folder value appended to base: "\" and "/" separate, empty parts are skipped. A part ".."
// would leave the data folder and is refused with EConvertError.
std::filesystem::path AppendFolderValue(const std::filesystem::path& base, std::string_view value);

// A file name taken from data: refused with EConvertError naming it when it holds a path
// separator or is "." or "..". An empty name stays empty, and opening it fails later.
std::filesystem::path PlainFileName(std::string_view name);

// Each part below root that does not exist as written is replaced by the first entry of its
// folder (in name order) that equals it without regard to letter case. Parts with no such entry,
// and everything after them, stay as written.
std::filesystem::path ResolveCaseFree(const std::filesystem::path& root,
                                      const std::filesystem::path& relative);

} // namespace vorkant
