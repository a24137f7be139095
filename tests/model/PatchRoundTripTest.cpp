// Random edits of the demo game through the model's typed operations, then make-patch against
// the game and apply-patch onto it: the result is the edited folder byte for byte, but for the
// rows make-patch reported it could not carry; and whatever apply-patch gives loads again.
// VORKANT_ROUND_TRIP_SEED and VORKANT_ROUND_TRIP_STEPS choose another run, to reproduce or
// explore; a failure names its seed and step.
#include "KVDStruc.h"
#include "RandomEdits.h"
#include "TestFiles.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

using namespace vorkant;

namespace {

const std::filesystem::path DataFolder = VORKANT_DATA;
const std::filesystem::path Structure = DataFolder / "kvdstruc.ini";
const std::filesystem::path Demo = DataFolder / "demo-game";

unsigned EnvironmentOr(const char* name, unsigned fallback) {
  const char* value = std::getenv(name);
  return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

std::unique_ptr<tKVDStructureData> Load(const std::filesystem::path& folder) {
  auto data = std::make_unique<tKVDStructureData>(Structure);
  data->LoadDirectory(folder);
  return data;
}

// The rows of out that are not those of edited, by the names they have on either side.
std::set<std::string> RowsThatDiffer(const tKVDTable& edited, const tKVDTable& out) {
  std::set<std::string> names;
  for (int r = 0; r < std::max(edited.RowCount(), out.RowCount()); ++r) {
    if (r < edited.RowCount() && r < out.RowCount() &&
        edited.Row(r).Format() == out.Row(r).Format())
      continue;
    if (r < edited.RowCount()) names.insert(edited.RowName(r));
    if (r < out.RowCount()) names.insert(out.RowName(r));
  }
  return names;
}

// Whether some warning names the row of that file.
bool Reported(const tPatchWarnings& warnings, const std::string& file, const std::string& row) {
  for (const std::string& warning : warnings)
    if (warning.starts_with(file + ":") && warning.find("'" + row + "'") != std::string::npos)
      return true;
  return false;
}

} // namespace

TEST(PatchRoundTrip, EditsComeBackOrAreReported) {
  const unsigned seed = EnvironmentOr("VORKANT_ROUND_TRIP_SEED", 15);
  const unsigned steps = EnvironmentOr("VORKANT_ROUND_TRIP_STEPS", 200);
  TempDir dir;
  const auto editedFolder = dir.Path() / "edited", outFolder = dir.Path() / "out";
  const auto patch = dir.Path() / "p.kvt";
  // The folders stay from step to step: a save then writes only the files that changed.
  int carried = 0, reported = 0, refusedEdits = 0;
  for (unsigned step = 0; step < steps; ++step) {
    SCOPED_TRACE(fmt::format("seed {} step {}", seed, step));
    auto data = Load(Demo);
    RandomEditor editor(*data, seed * 100003u + step);
    std::string edits;
    for (int n = 1 + static_cast<int>(step % 3); n > 0; --n) edits += editor.EditOnce() + "; ";
    SCOPED_TRACE(edits);
    std::unique_ptr<tKVDStructureData> edited;
    try {
      data->SaveDirectory(editedFolder);
      edited = Load(editedFolder);
    } catch (const std::exception&) {
      ++refusedEdits; // an edit the game data itself refuses, such as a level others require
      continue;
    }

    tPatchWarnings warnings;
    ASSERT_TRUE(edited->SavePatch(Demo, patch, nullptr, [&](const tPatchWarnings& found) {
      warnings = found;
      return true;
    }));
    auto patched = Load(Demo);
    patched->LoadPatch(patch);
    patched->SaveDirectory(outFolder);
    auto out = Load(outFolder);
    EXPECT_NO_THROW(out->CheckTablesReload()) << "what apply-patch writes, check accepts";

    for (int position = 0; position < 3; ++position) {
      const std::string file = data->TableFileName(position);
      std::set<std::string> differ = RowsThatDiffer(edited->Table(position), out->Table(position));
      for (const std::string& row : differ)
        EXPECT_TRUE(Reported(warnings, file, row)) << file << " row " << row << " differs";
      for (const std::string& warning : warnings) {
        if (!warning.starts_with(file + ":")) continue;
        bool namesADifferingRow = false;
        for (const std::string& row : differ) namesADifferingRow |= Reported({warning}, file, row);
        EXPECT_TRUE(namesADifferingRow) << "reported, yet carried: " << warning;
      }
      if (differ.empty()) {
        EXPECT_EQ(ReadFile(data->TableFilePath(outFolder, position)),
                  ReadFile(data->TableFilePath(editedFolder, position)));
      }
    }
    for (int i = 0; i < data->StringFileCount(); ++i)
      EXPECT_EQ(ReadFile(data->StringFilePath(outFolder, i)),
                ReadFile(data->StringFilePath(editedFolder, i)));
    (warnings.empty() ? carried : reported) += 1;
    if (HasFailure()) break;
  }
  std::cout << fmt::format("{} steps: {} carried whole, {} with rows reported, {} edits the "
                           "data refused\n",
                           steps, carried, reported, refusedEdits);
  RecordProperty("carried", carried);
  RecordProperty("reported", reported);
  RecordProperty("refused_edits", refusedEdits);
  EXPECT_GT(carried, static_cast<int>(steps) / 2);
}
