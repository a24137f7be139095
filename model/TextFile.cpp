#include "TextFile.h"

#include "Codec.h"
#include "Errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <memory>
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

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw EInOutError(path, SystemReason(EISDIR));
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) throw EInOutError(path, SystemReason(errno));
  std::string content;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) content.append(chunk, n);
  if (std::ferror(file.get())) throw EInOutError(path, SystemReason(errno));
  return content;
}

tFileBatch::~tFileBatch() {
  for (const Staged& f : Files) {
    std::error_code ignored;
    std::filesystem::remove(f.Temporary, ignored);
  }
}

namespace {

// Whether the file at path holds the very bytes; false when it cannot be read.
bool HoldsBytes(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) != content.size() || ec) return false;
  try {
    return ReadFileBytes(path) == content;
  } catch (const EInOutError&) {
    return false;
  }
}

} // namespace

void tFileBatch::Stage(const std::filesystem::path& target, std::string_view content) {
  // A folder in the target's place would only make Commit fail half-way.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(target, ec);
  if (std::filesystem::is_directory(status)) throw EInOutError(target, SystemReason(EISDIR));
  const bool exists = std::filesystem::is_regular_file(status);
  if (exists && HoldsBytes(target, content)) return;
  // The rename would replace a file its owner protected, and drop the protection.
  if (exists &&
      (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    throw EInOutError(target, "the file is read-only");
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = target;
  temp += fmt::format(".{}-{}.tmp", ::getpid(), counter++);
  auto fail = [&](int error) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw EInOutError(target, SystemReason(error));
  };
  FilePtr file(std::fopen(temp.c_str(), "wb"));
  if (!file) fail(errno);
  const size_t size = WriteFault()
                          ? std::min(WriteFault()(target).value_or(content.size()), content.size())
                          : content.size();
  if (std::fwrite(content.data(), 1, size, file.get()) != size) fail(errno);
  if (size < content.size()) fail(EIO);
  if (std::fflush(file.get()) != 0 || ::fsync(fileno(file.get())) != 0) fail(errno);
  if (std::fclose(file.release()) != 0) fail(errno);
  if (exists) {
    std::filesystem::permissions(temp, status.permissions(), ec);
    if (ec) fail(ec.value());
  }
  Files.push_back({target, temp});
}

void tFileBatch::Commit() {
  while (!Files.empty()) {
    const Staged& f = Files.front();
    std::error_code ec;
    std::filesystem::rename(f.Temporary, f.Target, ec);
    if (ec) throw EInOutError(f.Target, SystemReason(ec.value()));
    Files.erase(Files.begin());
  }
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

tTextReader::tTextReader(const std::filesystem::path& path) : Content(ReadFileBytes(path)) {
  if (std::string_view encoding = ForeignEncoding(Content); !encoding.empty())
    throw EConvertError(
        fmt::format("{}: it is {} text; the file must be Windows-1251", PathText(path), encoding));
  EndAtEndOfFileMark();
  if (EndsLinesWithCrAlone(std::string_view(Content).substr(0, End)))
    throw EConvertError(fmt::format("{}: its lines end with a carriage return alone; save it "
                                    "with CR LF line ends",
                                    PathText(path)));
}

tTextReader tTextReader::FromContent(std::string content) {
  tTextReader reader;
  reader.Content = std::move(content);
  reader.EndAtEndOfFileMark();
  return reader;
}

void tTextReader::EndAtEndOfFileMark() {
  End = std::min(Content.size(), Content.find('\x1A'));
}

std::string_view tTextReader::ReadLine() {
  if (AtEnd()) return {};
  size_t end = Content.find('\n', Position);
  if (end == std::string::npos || end > End) end = End;
  std::string_view line(Content.data() + Position, end - Position);
  Position = end < End ? end + 1 : end;
  if (line.find('\r') == std::string_view::npos) return line;
  // The CR of a CR LF ends the line; any other CR is dropped.
  LineBuffer.clear();
  for (char c : line)
    if (c != '\r') LineBuffer += c;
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
