#pragma once
// What the commands of vorkant-cli share: the global options, loading data folders as the
// editor does, and game text made fit for the terminal.

#include "KVDStruc.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

struct Settings {
  std::string StructureFile;
  std::string StartPosition;
};

enum class tOutputFormat { Text, Json, Csv };

constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;

// Game text and messages are Windows-1251 with CR LF; the terminal gets UTF-8. A control
// character from data would act on the terminal (an escape sequence) or break the lines and
// columns printed, so each is shown as \xNN; the line breaks of a message (CR LF or LF) stay.
enum class tLineBreaks { Escape, Keep };
std::string TerminalText(std::string_view win1251, tLineBreaks lineBreaks = tLineBreaks::Escape);

// Loads data folders as the editor does: the structure, the campaign's start positions, then
// the folder itself. Every data set loaded is kept, also when its load fails, for the
// failure's message.
class DataSetLoader {
public:
  explicit DataSetLoader(const Settings& settings) : Options(settings) {}

  tKVDStructureData& Load(const std::filesystem::path& folder);
  // The user's message for a failure of any step.
  std::string Message(const std::exception& failure) const;
  std::filesystem::path StructurePath() const;

private:
  const Settings& Options;
  std::vector<std::unique_ptr<tKVDStructureData>> Loaded;
};

// A patch that is not there would read as an empty one; one that is no regular file is refused
// by its reader.
void RequireFile(const std::filesystem::path& path);

void PrintWarnings(const tPatchWarnings& warnings, std::ostream& err);

// The changed data saved into dest, or, when patch is given, written as a patch against the
// folder it was loaded from; what the patch cannot carry is warned of and left out.
void SaveFolderOrPatch(tKVDStructureData& data, const std::filesystem::path& folder,
                       const std::filesystem::path& dest, const std::filesystem::path& patch,
                       std::ostream& err);

} // namespace vorkant
