// Faults while saving: the previous files stay whole, the error names the file and the reason,
// the edits stay in memory, and a save after the fault is gone succeeds.
#include "Codec.h"
#include "DataFolderLock.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "struc";
const std::filesystem::path Game = Fixtures / "game";

// The scan comes before the load because it sets the names of the table and string files that
// LoadDirectory reads. It takes campaign.txt from Game whatever the folder, so a saved copy is
// read under the same names as the game itself.
std::unique_ptr<tKVDStructureData> LoadedGame(const std::filesystem::path& folder) {
  auto data = std::make_unique<tKVDStructureData>(Fixtures / "kvdstruc.ini");
  data->ScanStartPositions(data->StartPositionPath(Game, "campaign.txt"));
  data->LoadDirectory(folder);
  return data;
}

using FileMap = std::map<std::filesystem::path, std::string>;

// Every file below folder, by its path inside it, with its bytes.
FileMap FilesBelow(const std::filesystem::path& folder) {
  FileMap files;
  // is_regular_file looks through a symbolic link to what it points at, so a link to a file is
  // listed with that file's bytes, while a folder, a pipe or a link to a device is passed over.
  // Reading a pipe here would block, as nobody writes to it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder)] = ReadFile(entry.path());
  return files;
}

// The write of the file of that name fails after half of its bytes.
void FailHalfWayThrough(const std::string& name) {
  // The hook answers with the number of bytes after which the write fails, or nullopt to let it
  // run. The count comes from the file now standing at the target: a previous file of 400 bytes
  // gives 200, and with none there the write fails after 5. The name is captured by value because
  // the hook outlives this call, so a test has to clear it with an empty SetWriteFault.
  SetWriteFault([name](const std::filesystem::path& target) -> std::optional<size_t> {
    if (target.filename() != name) return std::nullopt;
    return std::filesystem::exists(target) ? std::filesystem::file_size(target) / 2 : 5;
  });
}

// What a save and its reading back mean for one kind of output, so that one test body serves both
// the data folder and the patch.
struct SaveTarget {
  const char* What;
  // Saves data into folder.
  std::function<void(tKVDStructureData&, const std::filesystem::path&)> Save;
  // Reads the data set saved into folder.
  std::function<std::unique_ptr<tKVDStructureData>(const std::filesystem::path&)> Read;
};

const SaveTarget DataFolder{
    "data folder", [](tKVDStructureData& data, const auto& folder) { data.SaveDirectory(folder); },
    [](const auto& folder) { return LoadedGame(folder); }};

// A patch holds edits relative to Game, so reading it back starts from a fresh load of Game and
// applies the patch to that.
const SaveTarget Patch{"patch",
                       [](tKVDStructureData& data, const auto& folder) {
                         data.SavePatch(Game, folder / "edits.kvt", nullptr);
                       },
                       [](const auto& folder) {
                         auto data = LoadedGame(Game);
                         data->LoadPatch(folder / "edits.kvt");
                         return data;
                       }};

// One way for a save to fail. FileNamed and Reason are looked for as parts of the error message,
// so they need not be its whole text. Target refers to one of the two constants above, which must
// stay defined before Faults.
struct SaveFault {
  const char* What;
  const SaveTarget& Target;
  // Make runs after a first good save, so it may count on the files of that save being there.
  // Remove has to clear the way for the next save but need not put the previous file back.
  std::function<void(const std::filesystem::path&folder)> Make, Remove;
  const char* FileNamed;
  const char* Reason;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const SaveFault& fault, std::ostream* out) {
  *out << fault.Target.What << ": " << fault.What;
}

const SaveFault Faults[] = {
    {"a folder stands where a string file goes", DataFolder,
     [](const auto& folder) {
       // The test does not edit s05.txt. Taking the file away is what makes the save want to write
       // it, and so meet the folder.
       std::filesystem::remove(folder / "data" / "text" / "s05.txt");
       std::filesystem::create_directory(folder / "data" / "text" / "s05.txt");
     },
     [](const auto& folder) { std::filesystem::remove(folder / "data" / "text" / "s05.txt"); },
     "s05.txt", "Is a directory"},
    {"a file stands where the string folder goes", DataFolder,
     [](const auto& folder) {
       std::filesystem::remove_all(folder / "data" / "text");
       WriteFile(folder / "data" / "text", "in the way");
     },
     [](const auto& folder) { std::filesystem::remove(folder / "data" / "text"); }, "text",
     "cannot create the folder"},
    // s03.txt is the changed one: a file that holds its bytes already is not written.
    {"the write of a string file fails part-way", DataFolder,
     [](const auto&) { FailHalfWayThrough("s03.txt"); }, [](const auto&) { SetWriteFault({}); },
     "s03.txt", "Input/output error"},
    {"the write of a table fails part-way", DataFolder,
     [](const auto&) { FailHalfWayThrough("units.txt"); }, [](const auto&) { SetWriteFault({}); },
     "units.txt", "Input/output error"},
    {"a symbolic link stands where a table goes", DataFolder,
     [](const auto& folder) {
       // The link is relative to the data folder it stands in, so it leads to the moved table one
       // level up. FilesBelow then sees the table's bytes under both names, and a save that wrote
       // through the link would show up as a change.
       std::filesystem::rename(folder / "data" / "units.txt", folder / "units-elsewhere.txt");
       std::filesystem::create_symlink("../units-elsewhere.txt", folder / "data" / "units.txt");
     },
     [](const auto& folder) { std::filesystem::remove(folder / "data" / "units.txt"); },
     "units.txt", "a symbolic link"},
    {"a pipe stands where a string file goes", DataFolder,
     [](const auto& folder) {
       std::filesystem::remove(folder / "data" / "text" / "s05.txt");
       // A failed ASSERT in here returns from this lambda alone; the test that called it goes on.
       ASSERT_EQ(::mkfifo((folder / "data" / "text" / "s05.txt").c_str(), 0600), 0);
     },
     [](const auto& folder) { std::filesystem::remove(folder / "data" / "text" / "s05.txt"); },
     "s05.txt", "not a regular file"},
    {"a link to a device stands where the patch goes", Patch,
     [](const auto& folder) {
       // A write through this link would appear to succeed while the edits vanished, so the save
       // must refuse the link itself.
       std::filesystem::remove(folder / "edits.kvt");
       std::filesystem::create_symlink("/dev/null", folder / "edits.kvt");
     },
     [](const auto& folder) { std::filesystem::remove(folder / "edits.kvt"); }, "edits.kvt",
     "a symbolic link"},
    {"the write fails part-way", Patch, [](const auto&) { FailHalfWayThrough("edits.kvt"); },
     [](const auto&) { SetWriteFault({}); }, "edits.kvt", "Input/output error"},
    {"a folder stands where the patch goes", Patch,
     [](const auto& folder) {
       std::filesystem::remove(folder / "edits.kvt");
       std::filesystem::create_directory(folder / "edits.kvt");
     },
     [](const auto& folder) { std::filesystem::remove(folder / "edits.kvt"); }, "edits.kvt",
     "Is a directory"},
};

class SaveFaults : public testing::TestWithParam<SaveFault> {};

} // namespace

// Saves once, edits, makes the fault, expects the second save to fail and change nothing, then
// removes the fault and saves the same object again. The cost is 101 in the previous save and 777
// in the failed one, so the two cannot be confused.
TEST_P(SaveFaults, KeepThePreviousFilesAndTheEdits) {
  const SaveFault& fault = GetParam();
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "saved";
  std::filesystem::create_directories(folder);
  auto data = LoadedGame(Game);
  data->Table(TableUnits).Row(0).Field(2).SetText("101");
  fault.Target.Save(*data, folder); // the previous save
  data->Table(TableUnits).Row(0).Field(2).SetText("777");
  // Together with the cost this gives the save a changed table and a changed string file,
  // units.txt and s03.txt, which are the two files the part-way faults wait for.
  data->StringFile(3).SetValue("k3", "edited");

  fault.Make(folder);
  // Taken after Make, since the fault itself alters the folder. The comparison below has to come
  // before Remove for the same reason.
  const auto before = FilesBelow(folder);
  try {
    fault.Target.Save(*data, folder);
    ADD_FAILURE() << "the save did not fail";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(fault.FileNamed), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(fault.Reason), std::string::npos) << e.what();
  }
  EXPECT_EQ(FilesBelow(folder), before) << "no file changed, none was left behind";
  // For the write faults this also clears the process-wide hook, which would otherwise break the
  // save below and those of later tests.
  fault.Remove(folder);
  EXPECT_EQ(data->Table(TableUnits).Row(0).Field(2).GetText(), "777");
  EXPECT_EQ(data->StringFile(3).ValueOf("k3"), "edited");

  // No reload in between: the edits must still be complete in memory, and files that Make took
  // away must be written again although they were not edited.
  fault.Target.Save(*data, folder);
  auto saved = fault.Target.Read(folder);
  EXPECT_EQ(saved->Table(TableUnits).Row(0).Field(2).GetText(), "777");
  EXPECT_EQ(saved->StringFile(3).ValueOf("k3"), "edited");
}

INSTANTIATE_TEST_SUITE_P(Saving, SaveFaults, testing::ValuesIn(Faults));

// The string files' texts are made while the tables are written; a table the file cannot carry
// still stops the save before any file is replaced.
TEST(SaveRefusals, ATableTheFileCannotCarryReplacesNoFile) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "saved";
  auto data = LoadedGame(Game);
  data->SaveDirectory(folder);
  const auto before = FilesBelow(folder);
  // A valid edit in another file. Without it no string file would be due for replacement, and the
  // unchanged folder would prove less.
  data->StringFile(3).SetValue("k3", "edited");
  data->Table(TableUnits).Row(0).Field(0).SetText(";spear"); // read back as a comment
  try {
    data->SaveDirectory(folder);
    ADD_FAILURE() << "the save did not fail";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with(PathText(folder / "data" / "units.txt")))
        << e.what();
  }
  EXPECT_EQ(FilesBelow(folder), before);
  EXPECT_EQ(data->StringFile(3).ValueOf("k3"), "edited");
}

namespace {

// Edits that change two tables and a string file: a save replaces three files.
void EditThreeFiles(tKVDStructureData& data) {
  // The step counts in the tests below rest on exactly three files changing: 1 journal written + 3
  // renames + 1 journal removed = 5, and 3 more writes of temporaries make 8. Another edited file
  // here changes both sums.
  data.Table(TableUnits).Row(0).Field(2).SetText("777");
  data.Table(TableProjectiles).Row(0).Field(1).SetText("9");
  data.StringFile(3).SetValue("k3", "edited");
}

// A save stopped or killed part-way, then the folder loaded again (which finishes the save when
// its journal was written) and saved again (which removes what the stop left): the folder holds
// the files of the old save or of the new one, nothing else.
class FolderSaveStops : public testing::Test {
protected:
  // Leaves Data holding the edited values, so saving it into a copy of the old folder takes that
  // folder from Old to New. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    Data = LoadedGame(Game);
    OldCost = Data->Table(TableUnits).Row(0).Field(2).GetText();
    Data->SaveDirectory(Dir.Path() / "old");
    Old = FilesBelow(Dir.Path() / "old");
    EditThreeFiles(*Data);
    Data->SaveDirectory(Dir.Path() / "new");
    New = FilesBelow(Dir.Path() / "new");
    ASSERT_EQ(Old.size(), New.size());
  }

  // A copy of the old save to stop a save in.
  std::filesystem::path OldFolder(int stop) {
    // Each stop gets a folder of its own, so what one stopped save leaves cannot affect the next.
    auto folder = Dir.Path() / ("stop" + std::to_string(stop));
    std::filesystem::copy(Dir.Path() / "old", folder, std::filesystem::copy_options::recursive);
    return folder;
  }

  void ExpectOldOrNew(const std::filesystem::path& folder, int stop) {
    // Loading comes before listing the files, because the load may finish the interrupted save and
    // so change them.
    auto loaded = LoadedGame(folder);
    FileMap files = FilesBelow(folder);
    // Temporaries may remain until the next save and are left out of this first comparison. The
    // listing after SaveDirectory below is not filtered, so by then they have to be gone.
    std::erase_if(files, [](const auto& file) { return file.first.extension() == ".tmp"; });
    EXPECT_TRUE(files == Old || files == New) << "stopped at step " << stop;
    EXPECT_EQ(loaded->Table(TableUnits).Row(0).Field(2).GetText(), files == New ? "777" : OldCost);
    loaded->SaveDirectory(folder);
    EXPECT_EQ(FilesBelow(folder), files) << "stopped at step " << stop;
  }

  TempDir Dir;
  std::unique_ptr<tKVDStructureData> Data;
  // Paths are relative to the saved folder, so listings of different folders can be compared
  // directly.
  FileMap Old, New;
  std::string OldCost;
};

} // namespace

TEST_F(FolderSaveStops, AtEveryStepOfTheCommit) {
  int steps = 0;
  for (int stop = 0;; ++stop) {
    const auto folder = OldFolder(stop);
    int step = 0;
    // True at one call alone. With stop 2, the calls see step 0, 1 and 2, and the third one fails,
    // leaving step at 3.
    SetCommitFault([&](const std::filesystem::path&) { return step++ == stop; });
    bool stopped = false;
    try {
      Data->SaveDirectory(folder);
    } catch (const EInOutError& e) {
      stopped = true;
      EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
    }
    // Must be cleared before the check, whose load and save commit files too, and before the
    // captured step goes out of scope.
    SetCommitFault({});
    ExpectOldOrNew(folder, stop);
    // The first stop beyond the last step lets the save finish. Stops 0 to 4 fail, so steps is
    // last set to 5, and stop 5 ends the loop after its folder was checked as well.
    if (!stopped) break;
    steps = step;
  }
  // The journal written, three renames, the journal removed.
  EXPECT_EQ(steps, 5);
}

// SIGKILL gives the child no chance to run destructors or handlers, so the folder is left as a
// crash would leave it, unlike in the test above where an exception unwinds the save.
TEST_F(FolderSaveStops, KilledAtEveryStep) {
  for (int stop = 0;; ++stop) {
    const auto folder = OldFolder(stop);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // At the step, tell the parent and wait to be killed; the writes of the temporaries count.
      int step = 0;
      // Both hooks share this counter, so the writes of temporaries and the steps of the commit
      // are numbered in one sequence.
      auto waitAtStop = [&] {
        if (step++ != stop) return;
        ssize_t ignored = ::write(ready[1], "k", 1);
        (void)ignored;
        for (;;) ::pause();
      };
      SetWriteFault([&](const std::filesystem::path&) -> std::optional<size_t> {
        waitAtStop();
        return std::nullopt;
      });
      SetCommitFault([&](const std::filesystem::path&) {
        waitAtStop();
        return false;
      });
      // An exception must not climb into the child's copy of the test runner; it becomes exit code
      // 2, which the parent's check of the status rejects.
      try {
        Data->SaveDirectory(folder);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char signal;
    // One byte means the child waits at the step. End of file, a result of 0, means it exited
    // without reaching it; that is seen because the parent has closed its own writing end first.
    const bool atStop = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    if (atStop) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!atStop) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(FilesBelow(folder), New);
      // The loop ends at the first stop number the save never reached, which equals the number of
      // steps: 8 when steps 0 to 7 were met.
      EXPECT_GE(stop, 8) << "three writes, the journal, three renames, the journal removed";
      break;
    }
    // The system released the lock of the killed save.
    EXPECT_FALSE(tDataFolderLock::HeldByAnotherProcess(folder));
    ExpectOldOrNew(folder, stop);
  }
}

TEST(DataFolderLock, ASecondWriterWaitsThenFailsNamingTheFolder) {
  TempDir dir;
  const auto folder = dir.Path() / "saved";
  std::filesystem::create_directories(folder);
  auto data = LoadedGame(Game);
  {
    // The editor holds its folder while it is open, and saves into it.
    tDataFolderLock open(folder);
    // A lock held by this process does not count as another's and does not hinder its own save.
    // The block ends before the fork so that the child can take the lock.
    EXPECT_FALSE(tDataFolderLock::HeldByAnotherProcess(folder));
    data->SaveDirectory(folder);
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tDataFolderLock other(folder);
    ssize_t ignored = ::write(ready[1], "k", 1);
    (void)ignored;
    for (;;) ::pause();
  }
  char signal;
  // Waits for the byte the child sends once it has the lock; checking earlier would race with it.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_TRUE(tDataFolderLock::HeldByAnotherProcess(folder));
  const FileMap before = FilesBelow(folder);
  data->Table(TableUnits).Row(0).Field(2).SetText("777");
  try {
    data->SaveDirectory(folder);
    ADD_FAILURE() << "saved into a folder another process holds";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Path(), folder);
    EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FilesBelow(folder), before);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child has been waited for by now, so its lock is gone with it, and the same edited data
  // can be saved.
  EXPECT_FALSE(tDataFolderLock::HeldByAnotherProcess(folder));
  data->SaveDirectory(folder);
  EXPECT_EQ(LoadedGame(folder)->Table(TableUnits).Row(0).Field(2).GetText(), "777");
}
