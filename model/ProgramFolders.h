#pragma once
// Where the programs find their own files. Run from a folder it can write outside an installed
// tree (a build folder, a portable copy), a program keeps everything beside itself. Installed
// (the tree's data folder holds the structure description, or the program's folder cannot be
// written), it reads the structure description from that data folder, and what it writes goes
// elsewhere.

#include <filesystem>
#include <string_view>

namespace vorkant {

inline constexpr char StructureFileName[] = "kvdstruc.ini";

// The version the build gives every program, "0.9.1.4", and as a window caption shows it:
// "0.91 build 4".
std::string_view ProgramVersion();
std::string_view ProgramVersionWithBuild();

// The folder of the running program; the current folder when the system does not tell.
std::filesystem::path RunningProgramFolder();

// The folder the structure description is read from: the data folder of the installed tree when
// it holds one, else the program's folder.
std::filesystem::path StructureFolder(const std::filesystem::path& programFolder);

// Whether the program keeps its settings and data beside itself.
bool KeepsFilesBeside(const std::filesystem::path& programFolder);

} // namespace vorkant
