/*
 * Writes the files that targets feed to the loaders and flattens lists, tables and string files
 * into vectors of strings that can be compared with ==. Scratch files and folders lie below the
 * one folder that ScratchFolder makes on its first call. A name used again replaces what an
 * earlier input left there, so a target must be done with a scratch file before it writes that
 * name again.
 */
#include "FuzzSupport.h"

#include "Codec.h"

#include <fstream>
#include <unistd.h>

namespace vorkant::fuzz {
namespace {

class tScratch {
public:
  // The process id in the folder name keeps fuzzing processes that run side by side out of each
  // other's files.
  tScratch()
      : Folder(std::filesystem::temp_directory_path() /
               ("vorkant-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(Folder);
  }
  ~tScratch() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(Folder, ignored);
  }
  std::filesystem::path Folder;
};

} // namespace

void ExpectNamesFile(const std::exception& rejection, const std::filesystem::path& file) {
  // The name is sought as PathText writes it, with '?' for what Windows-1251 lacks, and without
  // its folder.
  const std::string name = PathText(file.filename());
  Expect(std::string_view(rejection.what()).find(name) != std::string_view::npos,
         "the rejection \"" + std::string(rejection.what()) + "\" does not name " + name);
}

std::pair<std::string_view, std::string_view> SplitAtZero(std::string_view input) {
  size_t zero = input.find('\0');
  if (zero == std::string_view::npos) return {input, {}};
  // Later zeros stay in the second part: "a\0b\0c" gives "a" and "b\0c". Both views point into the
  // caller's input.
  return {input.substr(0, zero), input.substr(zero + 1)};
}

const std::filesystem::path& ScratchFolder() {
  static const tScratch scratch;
  return scratch.Folder;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary stream closes at the end of this statement, so a loader opening the path next
  // finds the bytes written out.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path ScratchFile(std::string_view name, std::string_view bytes) {
  std::filesystem::path path = ScratchFolder() / name;
  WriteBytes(path, bytes);
  return path;
}

std::filesystem::path EmptyScratchFolder(std::string_view name) {
  std::filesystem::path path = ScratchFolder() / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

std::filesystem::path DemoStructure() {
  return std::filesystem::path(VORKANT_DATA) / "kvdstruc.ini";
}

std::filesystem::path FixtureStructure() {
  return std::filesystem::path(VORKANT_FIXTURES) / "struc" / "kvdstruc.ini";
}

std::filesystem::path FixtureGame() {
  return std::filesystem::path(VORKANT_FIXTURES) / "struc" / "game";
}

std::filesystem::path FixtureCampaign() {
  return FixtureGame() / "Startpos files" / "campaign.txt";
}

std::vector<std::string> Items(const tStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i));
  return out;
}

std::vector<std::string> RowLines(const tKVDTable& table) {
  std::vector<std::string> out;
  for (int r = 0; r < table.RowCount(); ++r) out.push_back(table.Row(r).Format());
  return out;
}

std::vector<std::string> Contents(const tKVDLocalisation& strings) {
  std::vector<std::string> out;
  for (int i = 0; i < strings.Count(); ++i) {
    out.emplace_back(strings.Entries().Item(i));
    // The two leading blanks set a sub-list's items apart from entries, so entry "a" with item "b"
    // gives "a", "  b".
    if (const tStringList* items = strings.SubListAt(i))
      for (std::string& item : Items(*items)) out.push_back("  " + item);
  }
  return out;
}

} // namespace vorkant::fuzz
