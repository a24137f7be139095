// Random edits of the demo game through the model's typed operations, then make-patch against
// the game and apply-patch onto it: the result is the edited folder byte for byte, but for the
// rows make-patch reported it could not carry; and whatever apply-patch gives loads again.
// VORKANT_ROUND_TRIP_SEED and VORKANT_ROUND_TRIP_STEPS choose another run, to reproduce or
// explore; a failure names its seed and step.
#include "Codec.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "TestFiles.h"
#include "TextHelpers.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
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

// Edits chosen by a seeded generator.
class Editor {
public:
  Editor(tKVDStructureData& data, unsigned seed) : Data(data), Random(seed) {}

  // One random edit; returns what it did, for the failure message.
  std::string EditOnce() {
    switch (Pick(8)) {
    case 0:
      return EditLevelCount();
    case 1:
      return Rename();
    case 2:
      return EditString();
    default:
      return EditCell();
    }
  }

private:
  tKVDStructureData& Data;
  std::mt19937 Random;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }
  // A number that the general format writes exactly, or now and then one that needs more than
  // eight significant digits.
  double Real() { return Pick(4) ? Pick(4000) / 4.0 - 100 : Pick(100000) / 7.0; }
  // A text of letters, digits and inner blanks, Cyrillic ones included.
  std::string Text() {
    static const std::string letters =
        "abcxyzABC019_." + Utf8ToWin1251("абвгдежзЯЖЭ") + std::string(1, '\xB9');
    std::string text;
    for (int n = 1 + Pick(10); n > 0; --n)
      text += letters[static_cast<size_t>(Pick(int(letters.size())))];
    if (text.size() > 2) text[static_cast<size_t>(1 + Pick(int(text.size()) - 2))] = ' ';
    // The marker alone is refused by make-patch; its own test shows that.
    return text == UnchangedMarker ? text + "a" : text;
  }
  // A name no row has; now and then one a patch key cannot hold whole.
  std::string NewName() {
    static const char* const unusual[] = {"", "", "", "", " ", "=", "[", ";"};
    std::string name = "n" + std::to_string(Pick(1000000));
    const std::string odd = unusual[Pick(8)];
    return odd == "[" || odd == ";" ? odd + name : name + odd;
  }

  std::string EditCell() {
    int position = Pick(3);
    tKVDTable& table = Data.Table(position);
    int row = Pick(table.RowCount());
    // The columns the rows are named by stay; renames are edits of their own.
    int nameColumn = position == TableBuildings ? 1 : 0;
    int column = Pick(table.ColumnCount());
    if (column == nameColumn || (position == TableBuildings && column == 0)) return "none";
    tKVDField& field = table.Row(row).Field(column);
    std::string what = fmt::format("table {} row {} column {}", position, row, column);
    if (!EditField(field, position == TableBuildings && column == 2)) return "none";
    return what;
  }

  bool EditField(tKVDField& field, bool levelNames) {
    const tKVDFieldClass& type = field.Class();
    if (levelNames) {
      field.SetText(LevelNames(field.Count()));
    } else if (&type == &tKVDShipInfo::ClassInfo) {
      // Numbers and a name (none now and then), as a patch piece sets them.
      std::string piece;
      for (int i = 0; i < 5; ++i) piece += std::to_string(Pick(30)) + ",";
      field.ApplyText(piece + (Pick(3) ? "ship" + std::to_string(Pick(100)) : ""));
    } else if (&type == &tKVDIntField::ClassInfo) {
      field.SetIntValue(field.IntValue() + 1 + Pick(50));
    } else if (&type == &tKVDFloatField::ClassInfo) {
      field.SetRealValue(Pick(2) ? field.RealValue() + 0.25 + Pick(100) : Real());
    } else if (&type == &tKVDEnumField::ClassInfo) {
      int count = field.ValueList()->Count();
      if (count < 2) return false;
      field.SetIntValue((field.IntValue() + 1 + Pick(count - 1)) % count);
    } else if (&type == &tKVDBuildSet::ClassInfo) {
      auto& set = dynamic_cast<tKVDBuildSet&>(field);
      int group = Pick(set.GroupCount());
      tKVDEnumItems members = set.GetGroup(group);
      members.flip(static_cast<size_t>(Pick(std::min(field.ValueList()->Count(), 256))));
      set.SetGroup(group, members);
    } else if (&type == &tKVDEnumSet::ClassInfo) {
      auto& set = dynamic_cast<tKVDEnumSet&>(field);
      tKVDEnumItems members = set.Members();
      members.flip(static_cast<size_t>(Pick(std::min(field.ValueList()->Count(), 256))));
      set.SetMembers(members);
    } else if (&type == &tKVDFloatMatrix::ClassInfo) {
      auto& matrix = dynamic_cast<tKVDFloatMatrix&>(field);
      if (matrix.RowCount() == 0 || matrix.ColumnCount() == 0) return false;
      matrix.SetCell(Pick(matrix.RowCount()), Pick(matrix.ColumnCount()), Real());
    } else if (field.Is(tKVDFloatList::ClassInfo)) {
      auto& list = dynamic_cast<tKVDFloatList&>(field);
      if (list.Count() == 0) return false;
      int i = Pick(list.Count());
      list.SetRealItem(i, Pick(2) ? list.GetRealItem(i) + 0.25 + Pick(10) : Real());
    } else if (field.Is(tKVDIntList::ClassInfo)) {
      auto& list = dynamic_cast<tKVDIntList&>(field);
      if (list.Count() == 0) return false;
      int i = Pick(list.Count());
      // A parameter with a name list takes another of its names.
      const tStringList* choices =
          &type == &tKVDUnitParams::ClassInfo ? field.ValueList()->ListAt(i) : nullptr;
      if (choices && choices->Count() < 2) return false;
      int value = choices ? (list.GetItem(i) + 1 + Pick(choices->Count() - 1)) % choices->Count()
                          : list.GetItem(i) + 1 + Pick(50);
      list.SetItem(i, value);
    } else {
      field.SetText(Text());
    }
    return true;
  }

  std::string LevelNames(int levels) {
    std::string names;
    for (int level = 0; level < levels; ++level) names += (level ? "," : "") + NewName();
    return levels == 1 ? names : '"' + names + '"';
  }

  // A building gets new levels (or loses some): its count, level names, and a value for every
  // element of each list, as an editor of the row writes it anew.
  std::string EditLevelCount() {
    tKVDTable& table = Data.Table(TableBuildings);
    int row = Pick(table.RowCount());
    tKVDTableRow& building = table.Row(row);
    int levels = std::max(0, building.Field(0).IntValue() + (Pick(3) == 0 ? -1 : 1 + Pick(2)));
    building.Field(0).SetIntValue(levels);
    for (int c = 0; c < building.FieldCount(); ++c) {
      tKVDField& field = building.Field(c);
      field.SetCount(levels + 1);
      if (auto* reals = dynamic_cast<tKVDFloatList*>(&field)) {
        for (int i = 0; i < reals->Count(); ++i) reals->SetRealItem(i, Real());
      } else if (auto* list = dynamic_cast<tKVDIntList*>(&field)) {
        for (int i = 0; i < list->Count(); ++i) list->SetItem(i, Pick(5000));
      } else if (auto* matrix = dynamic_cast<tKVDFloatMatrix*>(&field)) {
        for (int r = 0; r < matrix->RowCount(); ++r)
          for (int k = 0; k < matrix->ColumnCount(); ++k) matrix->SetCell(r, k, Real());
      }
    }
    building.Field(2).SetText(LevelNames(levels + 1));
    return fmt::format("building {} to {} levels", row, levels + 1);
  }

  // Renames a unit or a building: a patch cannot carry that.
  std::string Rename() {
    int position = Pick(2) ? TableUnits : TableBuildings;
    tKVDTable& table = Data.Table(position);
    int row = Pick(table.RowCount());
    table.Row(row).Field(position == TableBuildings ? 1 : 0).SetText(NewName());
    return fmt::format("rename of table {} row {}", position, row);
  }

  // A string (one of its key's, when the key repeats) or an item of a sub-list.
  std::string EditString() {
    tKVDLocalisation& strings = Data.StringFile(Pick(Data.StringFileCount()));
    const tStringList& entries = strings.Entries();
    if (entries.Count() == 0) return "none";
    int entry = Pick(entries.Count());
    std::string key(entries.NameAt(entry));
    if (tStringList* items = strings.SubListAt(entry)) {
      if (items->Count() == 0) return "none";
      int item = Pick(items->Count());
      items->SetItem(item, Text());
      return fmt::format("sub-list {} item {}", key, item);
    }
    strings.ReplaceString(entries.Item(entry), Text());
    return "string " + key;
  }
};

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
    Editor editor(*data, seed * 100003u + step);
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
