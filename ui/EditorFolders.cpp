#include "EditorFolders.h"

#include "ProgramFolders.h"

#include <QStandardPaths>

namespace vorkant {
namespace {

// A folder of the user's that the system names; a failure to make it shows at the first write,
// naming the file.
std::filesystem::path UserFolder(QStandardPaths::StandardLocation location) {
  std::filesystem::path folder(QStandardPaths::writableLocation(location).toStdString());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

} // namespace

tEditorFolders EditorFolders(const std::filesystem::path& programFolder) {
  if (KeepsFilesBeside(programFolder)) return {programFolder, programFolder, programFolder};
  return {UserFolder(QStandardPaths::AppConfigLocation), StructureFolder(programFolder),
          UserFolder(QStandardPaths::AppDataLocation)};
}

} // namespace vorkant
