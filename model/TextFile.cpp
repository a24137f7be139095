#include "TextFile.h"

#include "Codec.h"
#include "Errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorkant {
namespace {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

tWriteFault& WriteFault() {
  static tWriteFault fault;
  return fault;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

EInOutError::EInOutError(std::filesystem::path path, std::string reason)
    : FilePath(std::move(path)), SystemReason(std::move(reason)),
      Message(fmt::format("{}: {}", PathText(FilePath), SystemReason)) {}

ELineError::ELineError(std::string file, int line, std::string reason)
    : EConvertError(fmt::format("{}: line {}: {}", file, line, reason)), FileText(std::move(file)),
      LineNumber(line), Why(std::move(reason)) {}

namespace {

struct DescriptorCloser {
  int Descriptor;
  ~DescriptorCloser() { ::close(Descriptor); }
};

// Why a file of that kind is no data file; empty for a regular file. A device or a pipe would
// be read without end, or wait for a writer that never comes.
std::string NotARegularFile(std::filesystem::file_type type) {
  using enum std::filesystem::file_type;
  if (type == regular) return {};
  if (type == directory) return SystemReason(EISDIR);
  return "not a regular file (a device, a pipe or a socket): data files must be regular files";
}

std::filesystem::file_type TypeOf(mode_t mode) {
  using enum std::filesystem::file_type;
  return S_ISREG(mode) ? regular : S_ISDIR(mode) ? directory : unknown;
}

// A large file's bytes stay for as long as its data: first touching memory page by page costs
// more than reading the file. Large pages are touched far fewer times, and the room is mapped in
// one call instead of at each page the read first writes to (a kernel without that call maps
// them as before).
void PrepareRoom(std::string& room) {
  constexpr uintptr_t Page = uintptr_t{1} << 12, LargePage = uintptr_t{1} << 21;
  const auto begin = reinterpret_cast<uintptr_t>(room.data());
  const uintptr_t end = begin + room.capacity();
  auto advise = [&](uintptr_t pageSize, int advice) {
    const uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = end & ~(pageSize - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, advice);
  };
  advise(LargePage, MADV_HUGEPAGE);
  advise(Page, MADV_POPULATE_WRITE);
}

std::string TooLarge() {
  return fmt::format("larger than {} MiB, the limit for a data file", MaxDataFileSize >> 20);
}

} // namespace

std::string ReadFileBytes(const std::filesystem::path& path) {
  // A device is not even opened (opening one may act on it); the kind is checked again once
  // open, without waiting on a pipe, in case the file was replaced in between.
  std::error_code ec;
  const std::filesystem::file_status kind = std::filesystem::status(path, ec);
  if (!ec)
    if (std::string why = NotARegularFile(kind.type()); !why.empty()) throw EInOutError(path, why);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) throw EInOutError(path, SystemReason(errno));
  DescriptorCloser closer{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw EInOutError(path, SystemReason(errno));
  if (std::string why = NotARegularFile(TypeOf(status.st_mode)); !why.empty())
    throw EInOutError(path, why);
  if (static_cast<std::uintmax_t>(status.st_size) > MaxDataFileSize)
    throw EInOutError(path, TooLarge());
  std::string content;
  content.reserve(static_cast<size_t>(status.st_size));
  PrepareRoom(content);
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(path, SystemReason(errno));
    }
    content.append(chunk, static_cast<size_t>(n));
    // The file may grow while it is read.
    if (content.size() > MaxDataFileSize) throw EInOutError(path, TooLarge());
  }
  return content;
}

namespace {

constexpr char JournalName[] = ".vorkant-save.journal";

tCommitFault& CommitFault() {
  static tCommitFault fault;
  return fault;
}

void StopIfFaulted(const std::filesystem::path& file) {
  if (CommitFault() && CommitFault()(file)) throw EInOutError(file, SystemReason(EIO));
}

// Whether the file at path holds the very bytes; false when it cannot be read. Asked for what it
// holds (previous), it reads the file whatever its size, else only a file of the same size.
bool HoldsBytes(const std::filesystem::path& path, std::string_view content,
                std::string* previous) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || (!previous && size != content.size())) return false;
  try {
    std::string bytes = ReadFileBytes(path);
    const bool same = bytes == content;
    if (previous) *previous = std::move(bytes);
    return same;
  } catch (const EInOutError&) {
    return false;
  }
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = target;
  temp += fmt::format(".{}-{}.tmp", ::getpid(), counter++);
  return temp;
}

// Whether name is a temporary that TemporaryBeside made for a target of that name.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
  if (name.size() < target.size() + 5 || !name.starts_with(target) || name[target.size()] != '.' ||
      !name.ends_with(".tmp"))
    return false;
  std::string_view middle = name.substr(target.size() + 1, name.size() - target.size() - 5);
  auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const size_t dash = middle.find('-');
  return dash != std::string_view::npos && digits(middle.substr(0, dash)) &&
         digits(middle.substr(dash + 1));
}

// Temporaries of target that a save stopped before its journal left behind; nothing refers to
// them.
void RemoveStrayTemporaries(const std::filesystem::path& target) {
  const std::string name = target.filename().native();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec))
    if (IsTemporaryOf(entry.path().filename().native(), name))
      std::filesystem::remove(entry.path(), ec);
}

// Writes content into a new file and flushes it to the disk; the error number, 0 on success.
int WriteFlushed(const std::filesystem::path& path, std::string_view content) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return errno;
  if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) return errno;
  if (std::fflush(file.get()) != 0 || ::fsync(fileno(file.get())) != 0) return errno;
  if (std::fclose(file.release()) != 0) return errno;
  return 0;
}

// Makes the renames and removals in a folder last.
void SyncFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) throw EInOutError(folder, SystemReason(errno));
  DescriptorCloser closer{descriptor};
  if (::fsync(descriptor) != 0) throw EInOutError(folder, SystemReason(errno));
}

void SyncFoldersOf(const std::vector<std::filesystem::path>& files) {
  std::set<std::filesystem::path> folders;
  for (const std::filesystem::path& file : files) folders.insert(file.parent_path());
  for (const std::filesystem::path& folder : folders) SyncFolder(folder);
}

void RemoveJournal(const std::filesystem::path& folder) {
  const std::filesystem::path journal = folder / JournalName;
  StopIfFaulted(journal);
  std::error_code ec;
  std::filesystem::remove(journal, ec);
  if (ec) throw EInOutError(journal, SystemReason(ec.value()));
  SyncFolder(folder);
}

// A journal holds, per file, its target relative to the folder and its temporary's name, each
// ended by a byte 0 (a name may hold any other byte).
std::string JournalText(const std::filesystem::path& folder,
                        const std::vector<std::filesystem::path>& targets,
                        const std::vector<std::filesystem::path>& temporaries) {
  std::string text;
  for (size_t i = 0; i < targets.size(); ++i) {
    text += targets[i].lexically_relative(folder).native();
    text += '\0';
    text += temporaries[i].filename().native();
    text += '\0';
  }
  return text;
}

struct JournalEntry {
  std::filesystem::path Target, Temporary;
};

std::vector<JournalEntry> ReadJournal(const std::filesystem::path& folder) {
  const std::filesystem::path journal = folder / JournalName;
  const std::string content = ReadFileBytes(journal);
  std::vector<std::string> parts;
  for (size_t from = 0, end; (end = content.find('\0', from)) != std::string::npos; from = end + 1)
    parts.push_back(content.substr(from, end - from));
  const EInOutError damaged(journal,
                            "a damaged save journal: the files of the folder may be mixed");
  if (parts.empty() || parts.size() % 2 != 0 || content.back() != '\0') throw damaged;
  std::vector<JournalEntry> entries;
  for (size_t i = 0; i < parts.size(); i += 2) {
    const std::filesystem::path relative(parts[i]);
    const bool inside = !relative.empty() && relative.is_relative() &&
                        std::none_of(relative.begin(), relative.end(),
                                     [](const auto& part) { return part == ".."; });
    if (!inside || !IsTemporaryOf(parts[i + 1], relative.filename().native())) throw damaged;
    const std::filesystem::path target = folder / relative;
    entries.push_back({target, target.parent_path() / parts[i + 1]});
  }
  return entries;
}

} // namespace

bool HasInterruptedSave(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(folder / JournalName, ec));
}

void CompleteInterruptedSave(const std::filesystem::path& folder) {
  RemoveStrayTemporaries(folder / JournalName);
  if (!HasInterruptedSave(folder)) return;
  std::vector<std::filesystem::path> targets;
  for (const JournalEntry& entry : ReadJournal(folder)) {
    std::error_code ec;
    // A temporary that is gone was renamed before the save stopped.
    if (std::filesystem::exists(std::filesystem::symlink_status(entry.Temporary, ec))) {
      std::filesystem::rename(entry.Temporary, entry.Target, ec);
      if (ec) throw EInOutError(entry.Target, SystemReason(ec.value()));
    }
    targets.push_back(entry.Target);
  }
  SyncFoldersOf(targets);
  RemoveJournal(folder);
}

tFileBatch::tFileBatch(std::filesystem::path journalFolder)
    : JournalFolder(std::move(journalFolder)) {}

tFileBatch::~tFileBatch() {
  if (Journaled) return;
  for (const Staged& f : Files) {
    std::error_code ignored;
    std::filesystem::remove(f.Temporary, ignored);
  }
}

void tFileBatch::Stage(const std::filesystem::path& target, std::string_view content,
                       std::string* previous) {
  // A folder in the target's place would only make Commit fail half-way; a link, a device or a
  // pipe is not replaced by a plain file.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(target, ec);
  if (std::filesystem::is_symlink(status))
    throw EInOutError(target, "a symbolic link: only a regular file is written in its place");
  const bool exists = std::filesystem::exists(status);
  if (exists)
    if (std::string why = NotARegularFile(status.type()); !why.empty())
      throw EInOutError(target, why);
  if (!JournalFolder.empty()) RemoveStrayTemporaries(target);
  if (exists && HoldsBytes(target, content, previous)) return;
  // The rename would replace a file its owner protected, and drop the protection.
  if (exists &&
      (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    throw EInOutError(target, "the file is read-only");
  const std::filesystem::path temp = TemporaryBeside(target);
  auto fail = [&](int error) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw EInOutError(target, SystemReason(error));
  };
  const size_t size = WriteFault()
                          ? std::min(WriteFault()(target).value_or(content.size()), content.size())
                          : content.size();
  if (int error = WriteFlushed(temp, content.substr(0, size))) fail(error);
  if (size < content.size()) fail(EIO);
  if (exists) {
    std::filesystem::permissions(temp, status.permissions(), ec);
    if (ec) fail(ec.value());
  }
  Files.push_back({target, temp});
}

void tFileBatch::WriteJournal() const {
  const std::filesystem::path journal = JournalFolder / JournalName;
  StopIfFaulted(journal);
  std::vector<std::filesystem::path> targets, temporaries;
  for (const Staged& f : Files) {
    targets.push_back(f.Target);
    temporaries.push_back(f.Temporary);
  }
  const std::filesystem::path temp = TemporaryBeside(journal);
  std::error_code ec;
  if (int error = WriteFlushed(temp, JournalText(JournalFolder, targets, temporaries)))
    ec.assign(error, std::generic_category());
  else
    std::filesystem::rename(temp, journal, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw EInOutError(journal, SystemReason(ec.value()));
  }
  SyncFolder(JournalFolder);
}

void tFileBatch::RenameStaged() {
  while (!Files.empty()) {
    const Staged& f = Files.front();
    if (Journaled) StopIfFaulted(f.Target);
    std::error_code ec;
    std::filesystem::rename(f.Temporary, f.Target, ec);
    if (ec) throw EInOutError(f.Target, SystemReason(ec.value()));
    Files.erase(Files.begin());
  }
}

void tFileBatch::Commit() {
  // One rename replaces one file whole; a group needs the journal to be whole.
  if (!JournalFolder.empty() && Files.size() > 1) {
    WriteJournal();
    Journaled = true;
  }
  std::vector<std::filesystem::path> targets;
  for (const Staged& f : Files) targets.push_back(f.Target);
  try {
    RenameStaged();
    if (!Journaled) return;
    SyncFoldersOf(targets);
    RemoveJournal(JournalFolder);
  } catch (const EInOutError& e) {
    if (!Journaled) throw;
    throw EInOutError(e.Path(), e.Reason() + "; the save is finished when the folder is next "
                                             "loaded or saved");
  }
  Journaled = false;
}

void SetCommitFault(tCommitFault fault) {
  CommitFault() = std::move(fault);
}

void SetWriteFault(tWriteFault fault) {
  WriteFault() = std::move(fault);
}

std::string FileContent(const std::filesystem::path& path,
                        const std::function<std::string()>& format) {
  try {
    return format();
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}: {}", PathText(path), e.what()));
  }
}

void SaveFileAtomically(const std::filesystem::path& path, std::string_view content) {
  tFileBatch batch;
  batch.Stage(path, content);
  batch.Commit();
}

namespace {

// Text in UTF-16 has a byte 0 beside every ASCII character (digits, tabs, line ends, names), or
// begins with its byte-order mark; the game's Windows-1251 files hold no byte 0 at all, and none
// begins with the letters "яю" or "юя" that the marks would be.
bool LooksUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const size_t sample = std::min<size_t>(bytes.size(), 512) & ~size_t{1};
  size_t zeros[2] = {0, 0};
  for (size_t i = 0; i < sample; ++i)
    if (bytes[i] == '\0') ++zeros[i % 2];
  return sample > 0 && 4 * std::max(zeros[0], zeros[1]) >= sample;
}

// Windows-1251 text with Russian words is never well-formed UTF-8: each byte of a letter
// (0xC0-0xFF) would have to be followed by bytes 0x80-0xBF, which are signs and rare letters,
// and two letters in a row break it. So a text that is well-formed UTF-8 throughout and holds
// letters beyond ASCII (Latin with marks, Greek, Cyrillic) or "№" written as UTF-8 sequences
// was written as UTF-8; a game file that passes for UTF-8 by chance would need every one of its
// non-ASCII bytes to pair up like that.
bool LooksUtf8(std::string_view bytes) {
  bool letters = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    letters = letters || (code >= 0xC0 && code <= 0x52F) || code == 0x2116;
    i += length;
  }
  return letters;
}

} // namespace

std::string_view ForeignEncoding(std::string_view bytes) {
  if (LooksUtf16(bytes)) return "UTF-16";
  if (LooksUtf8(bytes)) return "UTF-8";
  return {};
}

bool EndsLinesWithCrAlone(std::string_view text) {
  return text.find('\r') != std::string_view::npos && text.find('\n') == std::string_view::npos;
}

tTextReader::tTextReader(const std::filesystem::path& path, tLoneCr loneCr)
    : Content(ReadFileBytes(path)), PathName(PathText(path)), LoneCr(loneCr) {
  if (std::string_view encoding = ForeignEncoding(Content); !encoding.empty())
    throw EConvertError(
        fmt::format("{}: it is {} text; the file must be Windows-1251", PathText(path), encoding));
  EndAtEndOfFileMark();
  if (EndsLinesWithCrAlone(std::string_view(Content).substr(0, End)))
    throw EConvertError(fmt::format("{}: its lines end with a carriage return alone; save it "
                                    "with CR LF line ends",
                                    PathName));
}

tTextReader tTextReader::FromContent(std::string content) {
  tTextReader reader;
  reader.Content = std::move(content);
  reader.EndAtEndOfFileMark();
  return reader;
}

void tTextReader::Rewind() {
  Position = 0;
  Lines = 0;
  Joins.clear();
}

void tTextReader::EndAtEndOfFileMark() {
  End = std::min(Content.size(), Content.find('\x1A'));
}

// memchr jumps from line feed to line feed, where a loop over every byte would not be faster
// than reading the lines.
size_t tTextReader::LinesAhead() const {
  const char* at = Content.data() + std::min(Position, End);
  const char* const end = Content.data() + End;
  size_t lines = 1;
  while (const void* feed = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
    ++lines;
    at = static_cast<const char*>(feed) + 1;
  }
  return lines;
}

std::string_view tTextReader::ReadLine() {
  Joins.clear();
  if (AtEnd()) return {};
  ++Lines;
  size_t end = Content.find('\n', Position);
  if (end == std::string::npos || end > End) end = End;
  std::string_view line(Content.data() + Position, end - Position);
  Position = end < End ? end + 1 : end;
  const size_t cr = line.find('\r');
  if (cr == std::string_view::npos) return line;
  if (cr + 1 == line.size()) return line.substr(0, cr);
  // The CR of a CR LF ends the line; any other CR is dropped, and joins what follows it.
  LineBuffer.clear();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\r')
      LineBuffer += line[i];
    else if (i + 1 < line.size() && line[i + 1] != '\r')
      Joins.push_back(LineBuffer.size());
  }
  if (!Joins.empty() && LoneCr == tLoneCr::Refuse)
    throw EConvertError(fmt::format("{}: line {}: {}", PathName, Lines, LoneCrProblem));
  return LineBuffer;
}

void tTextWriter::WriteLine(std::string_view line) {
  Buffer.append(line);
  Buffer.append("\r\n");
}

void tTextWriter::SaveTo(const std::filesystem::path& path) const {
  SaveFileAtomically(path, Buffer);
}

} // namespace vorkant
