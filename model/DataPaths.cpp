/*
 * Turns names and folder values read from data into native paths, and fits such paths to the
 * letter case found on disk. Splitting and checking work on the Windows-1251 bytes and touch no
 * disk; the accepted parts are then converted to UTF-8. ResolveCaseFree is the separate step that
 * looks at folders, comparing names by ICU case folding where a part does not exist as written.
 * Nothing is kept between calls.
 */
#include "DataPaths.h"

#include "Codec.h"
#include "Errors.h"
#include "TextHelpers.h"

#include <fmt/format.h>
#include <set>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace vorkant {
namespace {

std::filesystem::path NativeName(std::string_view win1251) {
  return std::filesystem::path(Win1251ToUtf8(win1251));
}

// Case folding of a native (UTF-8) name; names that are not UTF-8 fold to themselves.
std::u16string Folded(const std::string& utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough. A buffer filled to
  // the end sets only a warning, which U_FAILURE lets pass.
  std::u16string wide(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &length,
                utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return std::u16string(utf8.begin(), utf8.end());
  // Full case folding can turn one unit into as many as three; "ß", for one, becomes "ss".
  std::u16string folded(static_cast<size_t>(length) * 3 + 1, u'\0');
  int32_t foldedLength = u_strFoldCase(
      reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
      reinterpret_cast<const UChar*>(wide.data()), length, U_FOLD_CASE_DEFAULT, &status);
  folded.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(foldedLength));
  return folded;
}

// The entry of folder whose name equals name without letter case, or an empty path.
std::filesystem::path FindCaseFree(const std::filesystem::path& folder,
                                   const std::filesystem::path& name) {
  std::error_code ec;
  std::set<std::filesystem::path> candidates;
  const std::u16string wanted = Folded(name.string());
  // The error-code forms make a missing or unreadable folder end the loop instead of throwing, so
  // it counts as having no match.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (Folded(it->path().filename().string()) == wanted) candidates.insert(it->path().filename());
  return candidates.empty() ? std::filesystem::path{} : *candidates.begin();
}

} // namespace

std::filesystem::path AppendFolderValue(const std::filesystem::path& base, std::string_view value) {
  std::filesystem::path result = base;
  size_t from = 0;
  while (from <= value.size()) {
    size_t to = value.find_first_of("\\/", from);
    // For "\data\text" the parts are "", "data" and "text". The last part must end at size(), so
    // that to + 1 ends the loop; npos + 1 would wrap to 0 and start over.
    if (to == std::string_view::npos) to = value.size();
    std::string_view part = value.substr(from, to - from);
    if (part == "..")
      throw EConvertError(
          fmt::format("the folder '{}' leaves the data folder", EchoedValue(value)));
    if (!part.empty() && part != ".") result /= NativeName(part);
    from = to + 1;
  }
  return result;
}

std::filesystem::path PlainFileName(std::string_view name) {
  // A zero byte is refused too, as system calls would take the name to end there.
  if (name == "." || name == ".." || name.find_first_of("\\/") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    throw EConvertError(fmt::format("'{}' is not a plain file name", EchoedValue(name)));
  return NativeName(name);
}

std::filesystem::path ResolveCaseFree(const std::filesystem::path& root,
                                      const std::filesystem::path& relative) {
  std::filesystem::path result = root;
  bool searching = true;
  for (const auto& part : relative) {
    std::error_code ec;
    if (searching && !std::filesystem::exists(result / part, ec)) {
      std::filesystem::path match = FindCaseFree(result, part);
      if (!match.empty()) {
        result /= match;
        continue;
      }
      // Once a part has no match there is no folder below it to search, so the remaining parts are
      // appended without looking at the disk.
      searching = false;
    }
    result /= part;
  }
  return result;
}

} // namespace vorkant
