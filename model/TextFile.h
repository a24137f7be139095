#pragma once
// Line-based text files of the game: a line ends at LF or CR LF, a lone CR is dropped, a byte
// 0x1A ends the file, and every line is written with CR LF. No byte-order mark either way.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

// True when the text has line ends of carriage returns alone: it holds a CR and no LF. Such a
// text reads as one line (a lone CR is dropped), which would lose every line but one.
bool EndsLinesWithCrAlone(std::string_view text);

// The encoding a text was evidently written in when it is not Windows-1251: "UTF-16" or "UTF-8";
// empty for Windows-1251 text and for pure ASCII, which reads the same in all of them.
std::string_view ForeignEncoding(std::string_view bytes);

// Reads a whole file at once and hands it out line by line.
class tTextReader {
public:
  // Raises EInOutError naming the path and the system's reason when the file cannot be read, and
  // EConvertError naming the path when its lines end with a carriage return alone or it is
  // UTF-8 or UTF-16 text.
  explicit tTextReader(const std::filesystem::path& path);
  static tTextReader FromContent(std::string content);

  // The next line, valid until the next call; the empty text once the end has been reached.
  std::string_view ReadLine();
  // True when no character is left after the line just read.
  bool AtEnd() const { return Position >= End; }
  // Where the next line begins in the bytes.
  size_t Offset() const { return Position; }
  // The file's bytes, those after a byte 0x1A included.
  const std::string& Bytes() const { return Content; }
  std::string TakeBytes() { return std::move(Content); }

private:
  tTextReader() = default;
  void EndAtEndOfFileMark();

  std::string Content;
  size_t End = 0; // the lines end at a byte 0x1A
  size_t Position = 0;
  std::string LineBuffer;
};

// Collects lines in memory; SaveTo replaces the target file atomically.
class tTextWriter {
public:
  void WriteLine(std::string_view line);
  const std::string& Content() const { return Buffer; }
  void SaveTo(const std::filesystem::path& path) const;

private:
  std::string Buffer;
};

// Reads a file whole; raises EInOutError with the path and the system's reason.
std::string ReadFileBytes(const std::filesystem::path& path);

// Files replaced as a group: each is first written and flushed beside its target under a
// temporary name; Commit renames them all over their targets. A failure before Commit changes no
// target, and temporaries not committed are removed. Raises EInOutError naming the target.
// A target that already holds the very bytes is not written at all; a read-only target is
// refused; a replaced target keeps its permissions.
class tFileBatch {
public:
  tFileBatch() = default;
  tFileBatch(const tFileBatch&) = delete;
  tFileBatch& operator=(const tFileBatch&) = delete;
  ~tFileBatch();

  void Stage(const std::filesystem::path& target, std::string_view content);
  void Commit();

private:
  struct Staged {
    std::filesystem::path Target, Temporary;
  };
  std::vector<Staged> Files;
};

// The bytes format makes for the file at path; a conversion error it raises is raised again
// naming the path, before anything is written.
std::string FileContent(const std::filesystem::path& path,
                        const std::function<std::string()>& format);

// A batch of one: a failed save leaves the previous file whole.
void SaveFileAtomically(const std::filesystem::path& path, std::string_view content);

// Test seam: for each file about to be written, how many of its bytes are written before the
// write fails as a failing disk does (EIO); std::nullopt lets it succeed. An empty function,
// the default, removes the fault. For tests only: it makes a part-way failure deterministic.
using tWriteFault = std::function<std::optional<size_t>(const std::filesystem::path& target)>;
void SetWriteFault(tWriteFault fault);

} // namespace vorkant
