#pragma once
// The one place that decides where the editor keeps its files. A program run from a folder it
// can write outside an installed tree keeps the settings file, the structure description and the
// standard folder beside itself; an installed one reads the installed structure description and
// keeps the settings file and the standard folder in the user's folders.

#include <filesystem>

namespace vorkant {

struct tEditorFolders {
  std::filesystem::path Settings;  // the settings file and the recovery patch beside it
  std::filesystem::path Structure; // what the "Struc" setting is relative to
  std::filesystem::path Standard;  // what the "Standard" setting is relative to
};

// The folders for a program in programFolder; the user's folders are made when missing.
tEditorFolders EditorFolders(const std::filesystem::path& programFolder);

} // namespace vorkant
