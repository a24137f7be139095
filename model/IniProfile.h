#pragma once
// INI profile files (settings, structure description, patches): sections and keys matched
// without letter case, values trimmed and freed of one enclosing pair of quotes. The file is
// read once; changes stay in memory until Flush, and keys keep their place in the file.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorkant {

class tStringList;

class tIniProfile {
public:
  // A missing or unreadable file reads as an empty one.
  explicit tIniProfile(std::filesystem::path path);
  // A profile that replaces the file whole on Flush, whatever it held before.
  struct tStartEmpty {};
  tIniProfile(std::filesystem::path path, tStartEmpty);
  // A profile that stays in memory: nothing is ever written (a patch made to be read back).
  struct tInMemory {};
  explicit tIniProfile(tInMemory);
  tIniProfile(const tIniProfile&) = delete;
  tIniProfile& operator=(const tIniProfile&) = delete;
  // Flushes; a failure at this point can no longer be reported and is dropped.
  ~tIniProfile();

  const std::filesystem::path& Path() const { return FilePath; }
  // Why the file could not be read (it was then read as an empty one); empty when it was read.
  const std::string& ReadError() const { return ReadFailure; }
  // Why the file read does not look like a whole profile as this system writes one: UTF-8 or
  // UTF-16 text, a UTF-8 byte-order mark, lines ending in a carriage return alone, a last line
  // without its line end (a file cut off while written), keys before the first section. Empty when
  // none holds. Readers that must not take such a file for a smaller one (patches) refuse it.
  const std::string& LayoutProblem() const { return Layout; }

  std::string ReadValue(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  // Clears list, then adds key=value for every key of the section, in file order.
  void ReadSectionLines(std::string_view section, tStringList& list) const;
  // The names of all sections, in file order.
  std::vector<std::string> SectionNames() const;

  // Raises EIniError "Unable to write to <path>: <reason>" when the file cannot be written, or
  // when the value holds a line end or the byte 0x1A (the file would not read back as written).
  void WriteValue(std::string_view section, std::string_view key, std::string_view value);
  // Adds key=value as a new last line of the section even when a key of that name, in any
  // letter case, is there already; readers of whole sections get both.
  void AppendValue(std::string_view section, std::string_view key, std::string_view value);
  // Drops pending changes: nothing is written by Flush or the destructor.
  void Discard() { Dirty = false; }
  // Writes pending changes atomically; raises EInOutError when that fails, so that a lost change
  // is never reported as saved.
  void Flush();

private:
  struct Section {
    std::string Name;
    std::vector<std::string> Lines;                   // raw lines after the section's header line
    std::unordered_map<std::string, size_t> KeyIndex; // folded key -> first line holding it
  };

  std::filesystem::path FilePath;
  std::vector<std::string> Preamble; // lines before the first section
  std::vector<Section> Sections;
  std::unordered_map<std::string, size_t> SectionIndex; // folded name -> first such section
  bool Dirty = false;
  std::string ReadFailure;
  std::string Layout;
  bool WriteChecked = false;
  bool MemoryOnly = false;

  const Section* FindSection(std::string_view name) const;
  Section& SectionForWriting(std::string_view name);
  std::string KeyLine(std::string_view key, std::string_view value);
  void AddLine(Section& section, std::string_view key, std::string line);
  void IndexKeys(Section& section);
  void CheckLayout(std::string_view content);
  void CheckWritable();
  [[noreturn]] void RefuseWrite(std::string_view reason) const;
};

} // namespace vorkant
