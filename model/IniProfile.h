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
  tIniProfile(const tIniProfile&) = delete;
  tIniProfile& operator=(const tIniProfile&) = delete;
  // Flushes; a failure at this point can no longer be reported and is dropped.
  ~tIniProfile();

  const std::filesystem::path& Path() const { return FilePath; }

  std::string ReadValue(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  // Clears list, then adds key=value for every key of the section, in file order.
  void ReadSectionLines(std::string_view section, tStringList& list) const;
  // The names of all sections, in file order.
  std::vector<std::string> SectionNames() const;

  // Raises EIniError "Unable to write to <path>" when the file cannot be written, or when the
  // value holds a line end (it would break the file's layout).
  void WriteValue(std::string_view section, std::string_view key, std::string_view value);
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
  bool WriteChecked = false;

  const Section* FindSection(std::string_view name) const;
  void IndexKeys(Section& section);
  void CheckWritable();
};

} // namespace vorkant
