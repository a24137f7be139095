/*
 * Keeps a profile as raw lines grouped by section, with indexes from folded names to positions, so
 * that Flush gives back comments, blank lines and untouched keys as they were read. The file
 * constructor splits the text into lines, indexes the keys and then judges the layout. Reads go
 * from the section index to the key index and split the found line anew. Writes first pass
 * KeyLine, which can refuse them, and only then alter lines and set Dirty, on which Flush acts.
 */
#include "IniProfile.h"

#include "Codec.h"
#include "Collation.h"
#include "Errors.h"
#include "StringList.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fmt/format.h>
#include <system_error>

namespace vorkant {
namespace {

// Both indexes hold names in this form, so a lookup has to fold its name the same way or it finds
// nothing.
std::string Fold(std::string_view text) {
  return UpperCaseText(TrimBlanks(text));
}

bool IsSectionHeader(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// Call it only on a line that IsSectionHeader accepts, since it cuts the first and last characters
// unseen: "[ Main ]" gives "Main" and "[]" an empty name.
std::string_view SectionNameOf(std::string_view line) {
  std::string_view t = TrimBlanks(line);
  return TrimBlanks(t.substr(1, t.size() - 2));
}

// The key of a key=value line, or nothing for blank lines, comments and lines without "=".
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() == ';') return false;
  // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c". Both results
  // are views into line and end with it.
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(line.substr(0, eq));
  value = line.substr(eq + 1);
  return true;
}

// Trimmed, then one pair of equal enclosing quotes removed.
std::string UnquoteValue(std::string_view raw) {
  std::string_view v = TrimBlanks(raw);
  // The size check keeps a lone quote character from counting as both ends of a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

} // namespace

tIniProfile::tIniProfile(std::filesystem::path path) : FilePath(std::move(path)) {
  std::string content;
  try {
    content = ReadFileBytes(FilePath);
  } catch (const EInOutError& e) {
    ReadFailure = e.Reason();
    return;
  }
  tTextReader reader = tTextReader::FromContent(content);
  while (!reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    if (IsSectionHeader(line)) {
      Sections.push_back({std::string(SectionNameOf(line)), {}, {}});
      // emplace keeps the first section of a name. A repeated one stays in Sections and is written
      // back by Flush, but lookups by name do not reach it.
      SectionIndex.emplace(Fold(Sections.back().Name), Sections.size() - 1);
    } else if (Sections.empty()) {
      Preamble.emplace_back(line);
    } else {
      Sections.back().Lines.emplace_back(line);
    }
  }
  for (Section& s : Sections) IndexKeys(s);
  CheckLayout(content);
}

void tIniProfile::CheckLayout(std::string_view content) {
  // The encoding is judged on the whole content, before the cut at 0x1A: that byte can be half of
  // a UTF-16 character, as in U+041A.
  if (std::string_view encoding = ForeignEncoding(content); !encoding.empty()) {
    Layout = fmt::format("it is {} text; the file must be Windows-1251", encoding);
    return;
  }
  content = content.substr(0, content.find('\x1A')); // the byte 0x1A ends the text
  auto isKeyLine = [](const std::string& line) {
    std::string_view key, value;
    return SplitKeyLine(line, key, value);
  };
  // The first reason that holds is the one kept. Text with bare carriage returns also lacks a
  // final line feed, so it must be tested before the truncation check or it would be called
  // truncated.
  if (content.starts_with("\xEF\xBB\xBF"))
    Layout = "it begins with a UTF-8 byte-order mark; the file must be Windows-1251 text";
  else if (EndsLinesWithCrAlone(content))
    Layout = "its lines end with a carriage return alone";
  else if (!content.empty() && content.back() != '\n')
    Layout = "it ends inside a line; it looks truncated (if it is complete, end its last line)";
  else if (std::any_of(Preamble.begin(), Preamble.end(), isKeyLine))
    Layout = "it holds keys before the first section";
}

// Dirty from the start makes Flush replace the old file even when no value is written.
tIniProfile::tIniProfile(std::filesystem::path path, tStartEmpty)
    : FilePath(std::move(path)), Dirty(true) {}

// WriteChecked is preset because there is no path to probe; MemoryOnly makes Flush return at once.
tIniProfile::tIniProfile(tInMemory) : WriteChecked(true), MemoryOnly(true) {}

tIniProfile::~tIniProfile() {
  try {
    // An exception leaving a destructor would end the program. A caller that must know whether
    // saving worked has to call Flush itself beforehand.
    Flush();
  } catch (const std::exception&) {
  }
}

void tIniProfile::IndexKeys(Section& section) {
  section.KeyIndex.clear();
  for (size_t i = 0; i < section.Lines.size(); ++i) {
    std::string_view key, value;
    // With a repeated key emplace keeps the first line, the one ReadValue and WriteValue use;
    // ReadSectionLines still lists them all.
    if (SplitKeyLine(section.Lines[i], key, value)) section.KeyIndex.emplace(Fold(key), i);
  }
}

// The pointer leads into the Sections vector, so adding a section can make it invalid.
const tIniProfile::Section* tIniProfile::FindSection(std::string_view name) const {
  auto found = SectionIndex.find(Fold(name));
  return found == SectionIndex.end() ? nullptr : &Sections[found->second];
}

std::string tIniProfile::ReadValue(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  const Section* s = FindSection(section);
  if (!s) return std::string(defaultValue);
  auto found = s->KeyIndex.find(Fold(key));
  // The default stands in only for a missing section or key and is returned as given; a key with
  // nothing after "=" reads as an empty text.
  if (found == s->KeyIndex.end()) return std::string(defaultValue);
  std::string_view k, value;
  SplitKeyLine(s->Lines[found->second], k, value);
  return UnquoteValue(value);
}

void tIniProfile::ReadSectionLines(std::string_view section, tStringList& list) const {
  list.Clear();
  const Section* s = FindSection(section);
  if (!s) return;
  for (const std::string& line : s->Lines) {
    std::string_view key, value;
    if (!SplitKeyLine(line, key, value)) continue;
    std::string entry(key);
    entry += '=';
    entry += UnquoteValue(value);
    list.Add(std::move(entry));
  }
}

std::vector<std::string> tIniProfile::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& s : Sections) names.push_back(s.Name);
  return names;
}

void tIniProfile::RefuseWrite(std::string_view reason) const {
  throw EIniError(fmt::format("Unable to write to {}: {}", PathText(FilePath), reason));
}

void tIniProfile::CheckWritable() {
  if (WriteChecked) return;
  // Probing changes nothing: an existing file is opened for appending, a new one is removed.
  std::error_code ec;
  // This must be asked before the probe, because opening with "ab" creates a missing file.
  bool existed = std::filesystem::exists(FilePath, ec);
  std::FILE* probe = std::fopen(FilePath.c_str(), "ab");
  if (!probe) RefuseWrite(std::generic_category().message(errno));
  std::fclose(probe);
  if (!existed) std::filesystem::remove(FilePath, ec);
  // Set only after a successful probe, so a refused write is probed again next time and later
  // writes skip the check.
  WriteChecked = true;
}

std::string tIniProfile::KeyLine(std::string_view key, std::string_view value) {
  // A line end would break the layout; the byte 0x1A would end the file when it is read.
  if (value.find_first_of("\r\n\x1A") != std::string_view::npos)
    RefuseWrite("the value holds a line end or the byte 0x1A");
  CheckWritable();
  return fmt::format("{}={}", key, value);
}

tIniProfile::Section& tIniProfile::SectionForWriting(std::string_view name) {
  // The index entry is made before the section, with the position that push_back will then give
  // it: with two sections present, a new one gets 2.
  auto [found, added] = SectionIndex.emplace(Fold(name), Sections.size());
  if (added) Sections.push_back({std::string(name), {}, {}});
  return Sections[found->second];
}

void tIniProfile::AddLine(Section& section, std::string_view key, std::string line) {
  // A new key goes after the section's last non-blank line.
  size_t at = section.Lines.size();
  while (at > 0 && TrimBlanks(section.Lines[at - 1]).empty()) --at;
  section.Lines.insert(section.Lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  // Appended at the very end, the line shifts no other and one index entry is enough. Before
  // trailing blank lines it moves them down, so the index is rebuilt: "a=1", "", "" becomes "a=1",
  // "b=2", "", "".
  if (at == section.Lines.size() - 1) {
    section.KeyIndex.emplace(Fold(key), at);
  } else {
    IndexKeys(section);
  }
  Dirty = true;
}

void tIniProfile::WriteValue(std::string_view section, std::string_view key,
                             std::string_view value) {
  // The line is made first because KeyLine may throw; a refused write then leaves no empty section
  // behind.
  std::string line = KeyLine(key, value);
  Section& s = SectionForWriting(section);
  auto found = s.KeyIndex.find(Fold(key));
  if (found == s.KeyIndex.end()) return AddLine(s, key, std::move(line));
  // The whole line is replaced, with any blanks around its key, but it keeps its place. Later
  // lines with the same key are left alone.
  s.Lines[found->second] = std::move(line);
  Dirty = true;
}

void tIniProfile::AppendValue(std::string_view section, std::string_view key,
                              std::string_view value) {
  std::string line = KeyLine(key, value);
  AddLine(SectionForWriting(section), key, std::move(line));
}

void tIniProfile::Flush() {
  if (!Dirty || MemoryOnly) return;
  tTextWriter out;
  for (const std::string& line : Preamble) out.WriteLine(line);
  for (const Section& s : Sections) {
    out.WriteLine(fmt::format("[{}]", s.Name));
    for (const std::string& line : s.Lines) out.WriteLine(line);
  }
  out.SaveTo(FilePath);
  // Reached only when SaveTo did not throw; after a failure the changes stay pending and a later
  // Flush tries again.
  Dirty = false;
}

} // namespace vorkant
