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
  std::error_code ec;
  if (std::filesystem::exists(programFolder / StructureFileName, ec)) return programFolder;
  return (programFolder / build::DataFromPrograms).lexically_normal();
}

// The structure description is asked for too: an installed program's folder (/usr/bin) is
// writable for root, and a program run by root must not scatter settings there.
bool KeepsFilesBeside(const std::filesystem::path& programFolder) {
  std::error_code ec;
  return std::filesystem::exists(programFolder / StructureFileName, ec) &&
         ::access(programFolder.c_str(), W_OK) == 0;
}

} // namespace vorkant
