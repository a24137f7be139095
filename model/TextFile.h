#pragma once
// Line-based text files of the game: a line ends at LF or CR LF, a lone CR is dropped (or
// refused where it would join two lines), a byte 0x1A ends the file, and every line is written
// with CR LF. No byte-order mark either way.

#include <cstdint>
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

// A carriage return inside a line, not directly before its end, is dropped and joins the text
// after it to the line: lines of a table or a string file would merge unseen, so a reader
// refuses it, unless told to join and to say where (JoinedAt).
enum class tLoneCr { Refuse, Join };
inline constexpr std::string_view LoneCrProblem =
    "a carriage return without a line feed inside the line joins two lines; save the file with "
    "CR LF line ends";

// The encoding a text was evidently written in when it is not Windows-1251: "UTF-16" or "UTF-8";
// empty for Windows-1251 text and for pure ASCII, which reads the same in all of them.
std::string_view ForeignEncoding(std::string_view bytes);

// Reads a whole file at once and hands it out line by line.
class tTextReader {
public:
  // Raises EInOutError naming the path and the system's reason when the file cannot be read, and
  // EConvertError naming the path when its lines end with a carriage return alone or it is
  // UTF-8 or UTF-16 text.
  explicit tTextReader(const std::filesystem::path& path, tLoneCr loneCr = tLoneCr::Refuse);
  // Joins at a carriage return inside a line.
  static tTextReader FromContent(std::string content);

  // The next line, valid until the next call; the empty text once the end has been reached.
  // Refusing, a carriage return inside the line raises EConvertError naming path and line.
  std::string_view ReadLine();
  // Lines read so far: the number of the line just read.
  int LineNumber() const { return Lines; }
  // Where in the line just read the pieces begin that a carriage return inside it joined.
  const std::vector<size_t>& JoinedAt() const { return Joins; }
  // True when no character is left after the line just read.
  bool AtEnd() const { return Position >= End; }
  // Where the next line begins in the bytes.
  size_t Offset() const { return Position; }
  // How many lines at most are left to read: one more than the line feeds ahead.
  size_t LinesAhead() const;
  // The file's bytes, those after a byte 0x1A included.
  const std::string& Bytes() const { return Content; }
  std::string TakeBytes() { return std::move(Content); }
  // Reads again from the first line.
  void Rewind();

private:
  tTextReader() = default;
  void EndAtEndOfFileMark();

  std::string Content;
  std::string PathName; // for messages
  tLoneCr LoneCr = tLoneCr::Join;
  size_t End = 0; // the lines end at a byte 0x1A
  size_t Position = 0;
  int Lines = 0;
  std::string LineBuffer;
  std::vector<size_t> Joins;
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

// Files larger than this are refused before they are read: the game's own files are a few
// megabytes, and the largest data sets anyone makes stay far below it.
inline constexpr std::uintmax_t MaxDataFileSize = std::uintmax_t{1} << 30; // 1 GiB

// Reads a file whole; raises EInOutError with the path and the system's reason. Only a regular
// file (or a link to one) no larger than MaxDataFileSize is read: a device, a pipe or a socket is
// refused without waiting on it.
std::string ReadFileBytes(const std::filesystem::path& path);

// Files replaced as a group: each is first written and flushed beside its target under a
// temporary name; Commit renames them all over their targets. A failure before Commit changes no
// target, and temporaries not committed are removed. Raises EInOutError naming the target.
// A target that already holds the very bytes is not written at all; a read-only target is
// refused, and so is one that is not a regular file; a replaced target keeps its permissions.
//
// With a journal folder (a data folder its caller holds locked, see tDataFolderLock), the group
// is replaced as a whole: temporaries that an earlier, stopped save left beside the targets are
// removed first, and Commit writes a journal into the folder before its first rename. From then
// on the new files count as saved: a rename that fails or a process killed part-way leaves the
// journal, and CompleteInterruptedSave finishes the renames.
class tFileBatch {
public:
  tFileBatch() = default;
  explicit tFileBatch(std::filesystem::path journalFolder);
  tFileBatch(const tFileBatch&) = delete;
  tFileBatch& operator=(const tFileBatch&) = delete;
  ~tFileBatch();

  // previous, when given, receives the bytes the target holds (nothing when it is not there or
  // cannot be read): the file is read once, for this comparison and the caller's.
  void Stage(const std::filesystem::path& target, std::string_view content,
             std::string* previous = nullptr);
  void Commit();

private:
  struct Staged {
    std::filesystem::path Target, Temporary;
  };
  std::vector<Staged> Files;
  std::filesystem::path JournalFolder;
  bool Journaled = false; // the temporaries belong to the journal now

  void WriteJournal() const;
  void RenameStaged();
};

// Whether a save into the folder stopped after its journal was written.
bool HasInterruptedSave(const std::filesystem::path& folder);
// Finishes the renames of such a save and removes its journal; does nothing when there is none.
// The caller holds the folder locked. Raises EInOutError naming the journal or a file.
void CompleteInterruptedSave(const std::filesystem::path& folder);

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

// Test seam: asked before each step that commits a journaled batch (the journal written, each
// rename, the journal removed) with the file of the step; true makes that step fail as a failing
// disk does (EIO), which stops the save where a kill would. An empty function removes the fault.
using tCommitFault = std::function<bool(const std::filesystem::path& file)>;
void SetCommitFault(tCommitFault fault);

} // namespace vorkant
