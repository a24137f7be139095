/*
 * Reads, splits, compares and writes files with plain system calls and little else, to give the
 * benchmarks a lower bound. ReadInto does the reading for ReadBytes and ReadLines, and ForEachLine
 * cuts text for the counting and sorting functions. Lines are passed around as views, so the text
 * behind them must outlive the results of SortedLines, and a view from ReadInto holds only until
 * its buffer is next used. Failed file operations end in the exception that Fail throws.
 */
#include "Floors.h"

#include <algorithm>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace vorkant::bench {
namespace {

void Fail(const std::filesystem::path& path) {
  throw std::runtime_error("cannot read or write " + path.string());
}

// A last line without a newline is still passed on, while a newline at the very end adds no empty
// line: "a\n\nb\n" gives "a", "" and "b". A carriage return stays part of its line.
template <typename F> void ForEachLine(std::string_view text, F&& f) {
  for (size_t from = 0; from < text.size();) {
    size_t end = std::min(text.find('\n', from), text.size());
    f(text.substr(from, end - from));
    from = end + 1;
  }
}

} // namespace

std::vector<std::filesystem::path> DataSetFiles(const tKVDStructureData& data,
                                                const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (int position = 0; position < 3; ++position)
    files.push_back(data.TableFilePath(folder, position));
  for (int i = 0; i < data.StringFileCount(); ++i) files.push_back(data.StringFilePath(folder, i));
  return files;
}

// The buffer grows but never shrinks. After a file of 500 bytes, one of 200 leaves it at 500, and
// the returned view covers just the first 200.
std::string_view ReadInto(const std::filesystem::path& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) Fail(path);
  const auto size = static_cast<size_t>(info.st_size);
  if (buffer.size() < size) buffer.resize(size);
  // A single read must deliver the whole file; a shorter one counts as failure. The result is kept
  // so that the file is closed before Fail throws.
  const bool whole = ::read(fd, buffer.data(), size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!whole) Fail(path);
  return {buffer.data(), size};
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::vector<char> buffer;
  return std::string(ReadInto(path, buffer));
}

std::size_t ReadLines(const std::vector<std::filesystem::path>& files) {
  static std::vector<char> buffer;
  std::size_t lines = 0;
  for (const auto& path : files)
    ForEachLine(ReadInto(path, buffer), [&](std::string_view) { ++lines; });
  return lines;
}

std::size_t HashDifference(std::string_view base, std::string_view changed) {
  std::unordered_set<std::string_view> known;
  ForEachLine(base, [&](std::string_view line) { known.insert(line); });
  std::size_t differing = 0;
  // Each occurrence counts, so a line missing from base that stands twice in changed adds 2.
  ForEachLine(changed, [&](std::string_view line) { differing += known.count(line) == 0; });
  return differing;
}

std::vector<std::string_view> SortedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::size_t MergeDifference(const std::vector<std::string_view>& base,
                            const std::vector<std::string_view>& changed) {
  std::size_t differing = 0, b = 0;
  for (std::string_view line : changed) {
    while (b < base.size() && base[b] < line) ++b;
    // The end of base is tested first, so base[b] is not read past it. An equal line is not
    // stepped over, so repeats match it too: base a, c against changed a, b, c, c gives 1.
    differing += b == base.size() || base[b] != line;
  }
  return differing;
}

void WriteAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files) {
  for (const auto& [target, bytes] : files) {
    std::filesystem::path temporary = target;
    temporary += ".floor";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) Fail(temporary);
    const bool whole =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // Flushed before the rename, so that the target's name is not moved to bytes that have yet to
    // reach the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!whole || !synced || ::rename(temporary.c_str(), target.c_str()) != 0) Fail(target);
  }
}

std::vector<std::pair<std::filesystem::path, std::string>>
Contents(const std::vector<std::filesystem::path>& files) {
  std::vector<std::pair<std::filesystem::path, std::string>> contents;
  for (const auto& path : files) contents.emplace_back(path, ReadBytes(path));
  return contents;
}

} // namespace vorkant::bench
