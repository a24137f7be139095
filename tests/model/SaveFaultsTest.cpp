// Faults while saving: the previous files stay whole, the error names the file and the reason,
// the edits stay in memory, and a save after the fault is gone succeeds.
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace vorkant;

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "struc";
const std::filesystem::path Game = Fixtures / "game";

std::unique_ptr<tKVDStructureData> LoadedGame(const std::filesystem::path& folder) {
  auto data = std::make_unique<tKVDStructureData>(Fixtures / "kvdstruc.ini");
  data->ScanStartPositions(data->StartPositionPath(Game, "campaign.txt"));
  data->LoadDirectory(folder);
  return data;
}

// Every file below folder with its bytes.
std::map<std::filesystem::path, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path()] = ReadFile(entry.path());
  return files;
}

// The write of the file of that name fails after half of its bytes.
void FailHalfWayThrough(const std::string& name) {
  SetWriteFault([name](const std::filesystem::path& target) -> std::optional<size_t> {
    if (target.filename() != name) return std::nullopt;
    return std::filesystem::exists(target) ? std::filesystem::file_size(target) / 2 : 5;
  });
}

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

const SaveTarget Patch{"patch",
                       [](tKVDStructureData& data, const auto& folder) {
                         data.SavePatch(Game, folder / "edits.kvt", nullptr);
                       },
                       [](const auto& folder) {
                         auto data = LoadedGame(Game);
                         data->LoadPatch(folder / "edits.kvt");
                         return data;
                       }};

struct SaveFault {
  const char* What;
  const SaveTarget& Target;
  std::function<void(const std::filesystem::path&folder)> Make, Remove;
  const char* FileNamed;
  const char* Reason;
};

void PrintTo(const SaveFault& fault, std::ostream* out) {
  *out << fault.Target.What << ": " << fault.What;
}

const SaveFault Faults[] = {
    {"a folder stands where a string file goes", DataFolder,
     [](const auto& folder) {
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

TEST_P(SaveFaults, KeepThePreviousFilesAndTheEdits) {
  const SaveFault& fault = GetParam();
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "saved";
  std::filesystem::create_directories(folder);
  auto data = LoadedGame(Game);
  data->Table(TableUnits).Row(0).Field(2).SetText("101");
  fault.Target.Save(*data, folder); // the previous save
  data->Table(TableUnits).Row(0).Field(2).SetText("777");
  data->StringFile(3).SetValue("k3", "edited");

  fault.Make(folder);
  const auto before = FilesBelow(folder);
  try {
    fault.Target.Save(*data, folder);
    ADD_FAILURE() << "the save did not fail";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(fault.FileNamed), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(fault.Reason), std::string::npos) << e.what();
  }
  EXPECT_EQ(FilesBelow(folder), before) << "no file changed, none was left behind";
  fault.Remove(folder);
  EXPECT_EQ(data->Table(TableUnits).Row(0).Field(2).GetText(), "777");
  EXPECT_EQ(data->StringFile(3).ValueOf("k3"), "edited");

  fault.Target.Save(*data, folder);
  auto saved = fault.Target.Read(folder);
  EXPECT_EQ(saved->Table(TableUnits).Row(0).Field(2).GetText(), "777");
  EXPECT_EQ(saved->StringFile(3).ValueOf("k3"), "edited");
}

INSTANTIATE_TEST_SUITE_P(Saving, SaveFaults, testing::ValuesIn(Faults));
