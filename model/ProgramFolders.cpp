#include "ProgramFolders.h"

#include "ProgramBuild.h"

#include <unistd.h>

namespace vorkant {

std::string_view ProgramVersion() {
  return build::Version;
}

std::string_view ProgramVersionWithBuild() {
  return build::VersionWithBuild;
}

std::filesystem::path RunningProgramFolder() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : program.parent_path();
}

std::filesystem::path StructureFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path installed =
      (programFolder / build::DataFromPrograms).lexically_normal();
  std::error_code ec;
  return std::filesystem::exists(installed / StructureFileName, ec) ? installed : programFolder;
}

// An installed tree is known by its data folder, not by permissions alone: root may write
// /usr/bin, and a program run by root must not scatter settings there.
bool KeepsFilesBeside(const std::filesystem::path& programFolder) {
  return StructureFolder(programFolder) == programFolder &&
         ::access(programFolder.c_str(), W_OK) == 0;
}

} // namespace vorkant
