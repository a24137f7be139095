// Only regular files of a sane size are read as data: a device would be read without end and a
// pipe would wait for a writer forever. A link to a regular file reads as that file.
#include "Codec.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "struc";

struct Kind {
  const char* What;
  std::function<void(const std::filesystem::path& file)> Make;
  const char* Reason; // nullptr: the file reads as before
};

const Kind Kinds[] = {
    {"a link to /dev/zero",
     [](const auto& file) {
       std::filesystem::remove(file);
       std::filesystem::create_symlink("/dev/zero", file);
     },
     "not a regular file"},
    {"a pipe",
     [](const auto& file) {
       std::filesystem::remove(file);
       ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
     },
     "not a regular file"},
    {"a file beyond the size limit",
     [](const auto& file) { std::filesystem::resize_file(file, MaxDataFileSize + 1); },
     "larger than 1024 MiB, the limit for a data file"},
    {"a link to a regular file",
     [](const auto& file) {
       auto elsewhere = file.parent_path() / ("real-" + file.filename().string());
       std::filesystem::rename(file, elsewhere);
       std::filesystem::create_symlink(elsewhere, file);
     },
     nullptr},
};

// The files of a data set, by their path in a copy of the test game with its structure.
const char* const Files[] = {"kvdstruc.ini", "game/Startpos files/campaign.txt",
                             "game/data/units.txt", "game/data/buildings.txt",
                             "game/data/text/s05.txt"};

void Load(const std::filesystem::path& root) {
  tKVDStructureData data(root / "kvdstruc.ini");
  data.ScanStartPositions(data.StartPositionPath(root / "game", "campaign.txt"));
  data.LoadDirectory(root / "game");
}

} // namespace

TEST(FileKinds, OnlyRegularFilesOfASaneSizeAreRead) {
  for (const Kind& kind : Kinds)
    for (const char* file : Files) {
      TempDir dir;
      std::filesystem::copy(Fixtures, dir.Path(), std::filesystem::copy_options::recursive);
      kind.Make(dir.Path() / file);
      const std::string what = std::string(kind.What) + " as " + file;
      if (!kind.Reason) {
        EXPECT_NO_THROW(Load(dir.Path())) << what;
        continue;
      }
      try {
        Load(dir.Path());
        ADD_FAILURE() << what << ": read";
      } catch (const std::exception& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(PathText(std::filesystem::path(file).filename())), std::string::npos)
            << what << ": " << message;
        EXPECT_NE(message.find(kind.Reason), std::string::npos) << what << ": " << message;
      }
    }
}
