/*
 * Turns game text into terminal text, loads data folders and saves their results for the commands.
 * A loader owns the data sets it has loaded and later uses the last of them to word a conversion
 * failure, so it must live until errors are reported. Text for the terminal goes through
 * TerminalText, which escapes control characters and then converts to UTF-8.
 */
#include "CliSupport.h"

#include "Codec.h"
#include "Errors.h"
#include "ProgramFolders.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

std::filesystem::path DefaultStructureFile() {
  return StructureFolder(RunningProgramFolder()) / StructureFileName;
}

} // namespace

// Works on the single-byte text and converts last, so each byte tested is one character. The bytes
// of "a", CR, LF, "b" become a\x0D\x0Ab with Escape; with Keep the CR is dropped and a plain LF
// remains.
std::string TerminalText(std::string_view win1251, tLineBreaks lineBreaks) {
  std::string shown;
  for (size_t i = 0; i < win1251.size(); ++i) {
    const auto c = static_cast<unsigned char>(win1251[i]);
    // Only a CR directly before an LF is dropped; a lone CR is still escaped, since it would send
    // the cursor back over the line.
    if (lineBreaks == tLineBreaks::Keep && c == '\r' && i + 1 < win1251.size() &&
        win1251[i + 1] == '\n')
      continue;
    if ((c < 0x20 || c == 0x7F) && !(lineBreaks == tLineBreaks::Keep && c == '\n'))
      shown += fmt::format("\\x{:02X}", c);
    else
      shown += static_cast<char>(c);
  }
  return Win1251ToUtf8(shown);
}

tKVDStructureData& DataSetLoader::Load(const std::filesystem::path& folder) {
  // Stored before the folder is read, so Message can still use this data set if a later step
  // throws.
  Loaded.push_back(std::make_unique<tKVDStructureData>(StructurePath()));
  tKVDStructureData& data = *Loaded.back();
  if (!Options.StartPosition.empty())
    data.ScanStartPositions(data.StartPositionPath(folder, Utf8ToWin1251(Options.StartPosition)));
  data.LoadDirectory(folder);
  return data;
}

std::string DataSetLoader::Message(const std::exception& failure) const {
  // Every data set of one structure description words a conversion failure alike.
  const auto* conversion = dynamic_cast<const EKVDTableError*>(&failure);
  if (conversion && conversion->SourceTable() && !Loaded.empty())
    return TerminalText(Loaded.back()->ConversionMessage(*conversion), tLineBreaks::Keep);
  return TerminalText(failure.what(), tLineBreaks::Keep);
}

std::filesystem::path DataSetLoader::StructurePath() const {
  return Options.StructureFile.empty() ? DefaultStructureFile()
                                       : std::filesystem::path(Options.StructureFile);
}

void RequireFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error_code overload a failing query does not throw its own exception; it counts as a
  // missing file.
  if (!std::filesystem::exists(path, ec)) throw EInOutError(path, "No such file");
}

void PrintWarnings(const tPatchWarnings& warnings, std::ostream& err) {
  for (const std::string& warning : warnings) err << "warning: " << TerminalText(warning) << '\n';
}

void SaveFolderOrPatch(tKVDStructureData& data, const std::filesystem::path& folder,
                       const std::filesystem::path& dest, const std::filesystem::path& patch,
                       std::ostream& err) {
  if (patch.empty()) {
    data.SaveDirectory(dest);
    return;
  }
  // Returning true lets the patch be written in spite of the warnings.
  data.SavePatch(folder, patch, nullptr, [&](const tPatchWarnings& warnings) {
    PrintWarnings(warnings, err);
    return true;
  });
}

} // namespace vorkant
