// What a patch must carry cell by cell and key by key: a patch made of edits and applied to its
// base gives back the edited files byte for byte, or making it is refused naming the row or key.
#include "Codec.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "TestFiles.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vorkant;

namespace {

// Has to stand before the two paths below, which are built from it during initialisation.
const std::filesystem::path DataFolder = VORKANT_DATA;
const std::filesystem::path Structure = DataFolder / "kvdstruc.ini";
const std::filesystem::path Demo = DataFolder / "demo-game";

using tEdit = std::function<void(tKVDStructureData&)>;

// Gives a new, independent data set on each call. The tests need two for one base: one to edit,
// and one that knows nothing of the edit and receives the patch.
std::unique_ptr<tKVDStructureData> Load(const std::filesystem::path& folder) {
  auto data = std::make_unique<tKVDStructureData>(Structure);
  data->LoadDirectory(folder);
  return data;
}

// The demo game with its unit table and unit names changed by text replacements.
std::filesystem::path DemoCopy(const TempDir& dir,
                               std::vector<std::pair<std::string, std::string>> unitTable = {},
                               std::string unitNamesTail = {}) {
  auto base = dir.Path() / "base";
  std::filesystem::copy(Demo, base, std::filesystem::copy_options::recursive);
  auto units = base / "data" / "ab_units.txt";
  std::string text = ReadFile(units);
  // Replaces the first match of each text. If a text is missing, replace throws out_of_range, so a
  // demo table that has changed cannot quietly leave a test without its odd rows.
  for (const auto& [from, to] : unitTable) text.replace(text.find(from), from.size(), to);
  WriteFile(units, text);
  auto names = base / "data" / "text" / "unit_names.txt";
  WriteFile(names, ReadFile(names) + unitNamesTail);
  return base;
}

// The name must match exactly, blanks included, which is how "heretic " is found. The reference
// points into the data set, so a change made through it is an edit of the data.
tKVDTableRow& Unit(tKVDStructureData& data, std::string_view name) {
  tKVDTable& units = data.Table(TableUnits);
  for (int r = 0; r < units.RowCount(); ++r)
    if (units.RowName(r) == name) return units.Row(r);
  throw std::runtime_error("no unit " + std::string(name));
}

// The first field of that very class in the row.
tKVDField& FirstOf(tKVDTableRow& row, const tKVDFieldClass& cls) {
  // Compares the addresses of the class descriptions, so a field of a related class does not
  // match. The search begins at column 1.
  for (int c = 1; c < row.FieldCount(); ++c)
    if (&row.Field(c).Class() == &cls) return row.Field(c);
  throw std::runtime_error("no such column");
}

// An index for Field, tied to the column order of the unit table: it has to move if a column is
// added before it.
constexpr int ShipColumn = 33;

// The first line where the texts differ, both ways, or nothing when they are the same.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  if (a == b) return {};
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  // Steps back to the start of the line. For "x\ny1\n" and "x\ny2\n" the texts part at index 3 and
  // the line begins at 2, so the result shows y1 and y2. The same start serves both texts, as they
  // are equal up to that point.
  size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return a.substr(from, a.find('\n', at) - from) + "\n  became\n" +
         b.substr(from, b.find('\n', at) - from);
}

// Saves the edited data directly, then takes the other way round: a patch against the base,
// applied to a newly loaded base and saved. The two folders must match byte for byte, so whatever
// the patch drops or rounds shows up as a differing line.
void ExpectPatchGivesTheEditedFiles(const std::filesystem::path& base, const tEdit& edit) {
  TempDir dir;
  auto edited = Load(base);
  edit(*edited);
  edited->SaveDirectory(dir.Path() / "edited");
  auto patch = dir.Path() / "p.kvt";
  edited->SavePatch(base, patch, nullptr);
  // Guards against a test that proves nothing: an edit without effect would make both folders
  // equal with no patch at work.
  EXPECT_FALSE(ReadFile(patch).empty()) << "the edit made no patch";
  auto patched = Load(base);
  patched->LoadPatch(patch);
  patched->SaveDirectory(dir.Path() / "patched");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path() / "edited")) {
    if (!entry.is_regular_file()) continue;
    auto other =
        dir.Path() / "patched" / std::filesystem::relative(entry.path(), dir.Path() / "edited");
    EXPECT_EQ(FirstDifferentLine(ReadFile(entry.path()), ReadFile(other)), "")
        << other << "\npatch:\n"
        << ReadFile(patch);
  }
}

// The refusal must be an EConvertError whose message holds the given text; another kind of
// exception escapes and fails the test. No patch file may be left behind, not even a partial one.
void ExpectPatchRefused(const std::filesystem::path& base, const tEdit& edit,
                        const std::string& named) {
  TempDir dir;
  auto edited = Load(base);
  edit(*edited);
  auto patch = dir.Path() / "p.kvt";
  try {
    edited->SavePatch(base, patch, nullptr);
    ADD_FAILURE() << "a patch was written:\n" << ReadFile(patch);
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(patch));
}

} // namespace

// The cell is one quoted text of five numbers and a name, with the name after the fifth comma. In
// the cog's cell the name itself has a comma, "kogge, the second", so a split at each comma would
// lose part of it.
TEST(PatchCarry, ShipInformationTravelsWholeWhenItsNameChanges) {
  struct Case {
    const char* what;
    const char* unit;
    const char* cell;
  } cases[] = {
      {"a ship renamed", "holk", "\"50,4,18,3,7, great holk\""},
      {"a ship name with a comma", "cog", "\"40,2,16,3,6, kogge, the second\""},
      {"ship data for a unit that had none", "north_militia", "\"1,2,3,4,5, boat\""},
      {"numbers without a name", "north_spearmen", "\"1,2,3,4,5\""},
      {"a ship's cell emptied", "holk", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPatchGivesTheEditedFiles(Demo, [&](tKVDStructureData& data) {
      Unit(data, c.unit).Field(ShipColumn).SetText(c.cell);
    });
  }
}

// The values need more digits than common short formats print. 0.1 + 0.2 is held as
// 0.30000000000000004, and a patch that rounded to 15 digits would carry 0.3.
TEST(PatchCarry, RealsKeepEveryDigitTheyHold) {
  struct Case {
    const char* what;
    tEdit edit;
  } cases[] = {
      {"a real cell",
       [](tKVDStructureData& data) {
         FirstOf(Unit(data, "north_militia"), tKVDFloatField::ClassInfo).SetRealValue(22.123456789);
       }},
      {"a real cell's own text",
       [](tKVDStructureData& data) {
         FirstOf(Unit(data, "north_militia"), tKVDFloatField::ClassInfo).SetText("22.123456789");
       }},
      {"a real parameter",
       [](tKVDStructureData& data) {
         dynamic_cast<tKVDFloatParams&>(
             FirstOf(Unit(data, "north_militia"), tKVDFloatParams::ClassInfo))
             .SetRealItem(0, 1.0 / 3);
       }},
      {"a real list element",
       [](tKVDStructureData& data) {
         tKVDTable& buildings = data.Table(TableBuildings);
         auto& list =
             dynamic_cast<tKVDFloatList&>(FirstOf(buildings.Row(0), tKVDFloatList::ClassInfo));
         list.SetRealItem(0, 0.1 + 0.2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPatchGivesTheEditedFiles(Demo, c.edit);
  }
}

TEST(PatchCarry, EveryStringOfARepeatedKeySurvives) {
  TempDir dir;
  // The cases can share this base because they edit loaded data and write into folders of their
  // own. The key dup holds two strings, told apart below by giving key and value together, as in
  // "dup=two".
  auto base = DemoCopy(dir, {}, "[\"dup\"]\r\n{\"one\"}\r\n[\"dup\"]\r\n{\"two\"}\r\n");
  struct Case {
    const char* what;
    tEdit edit;
  } cases[] = {
      {"the second string edited",
       [](tKVDStructureData& data) {
         data.StringFile(LocUnitNames).ReplaceString("dup=two", "three");
       }},
      {"the first string edited",
       [](tKVDStructureData& data) {
         data.StringFile(LocUnitNames).ReplaceString("dup=one", "zero");
       }},
      {"one string left",
       [](tKVDStructureData& data) { data.StringFile(LocUnitNames).RemoveString("dup=one"); }},
      {"keys differing only in case",
       [](tKVDStructureData& data) {
         data.StringFile(LocUnitNames).SetValue("Dup", "upper");
         data.StringFile(LocUnitNames).SetValue("DUP", "all upper");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPatchGivesTheEditedFiles(base, c.edit);
  }
}

// Names and keys an INI line cannot hold as they are: the reader trims keys, ends them at "=",
// reads ";" lines as comments and "[...]" lines as sections, and a string key beginning with "_"
// as a sub-list's.
TEST(PatchCarry, KeysAPatchCannotHoldAreRefusedNamingThem) {
  TempDir dir;
  // The line feed before and the tab after each name pin the replacement to the first cell of a
  // row. Each new row name and key breaks one rule of the INI form.
  auto base = DemoCopy(dir,
                       {{"\nheretic\t", "\nheretic \t"},
                        {"\ntownsfolk\t", "\n[townsfolk\t"},
                        {"\nwagon_train\t", "\nwagon=train\t"}},
                       "[\";semi\"]\r\n{\"v\"}\r\n[\"[bracket\"]\r\n{\"v]\"}\r\n"
                       "[\" blank\"]\r\n{\"v\"}\r\n[\"_under\"]\r\n{\"v\"}\r\n");
  // Adding 1 changes the cell whatever it held, so the row has to go into the patch.
  auto cost = [](const char* unit) {
    return [unit](tKVDStructureData& data) {
      tKVDField& field = Unit(data, unit).Field(2);
      field.SetIntValue(field.IntValue() + 1);
    };
  };
  // The value "w]" differs from both "v" and "v]" in the added strings, so each of these keys has
  // a change to carry.
  auto string = [](const char* key) {
    return [key](tKVDStructureData& data) { data.StringFile(LocUnitNames).SetValue(key, "w]"); };
  };
  // The expected text includes the quotes, so the blank in "heretic " and in " blank" has to
  // appear in the message too.
  struct Case {
    tEdit edit;
    std::string named;
  } cases[] = {
      {cost("heretic "), "row \"heretic \""},       {cost("[townsfolk"), "row \"[townsfolk\""},
      {cost("wagon=train"), "row \"wagon=train\""}, {string(";semi"), "string \";semi\""},
      {string("[bracket"), "string \"[bracket\""},  {string(" blank"), "string \" blank\""},
      {string("_under"), "string \"_under\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    ExpectPatchRefused(base, c.edit, c.named);
  }
  // Unchanged, such rows and keys are no obstacle.
  ExpectPatchGivesTheEditedFiles(base, cost("north_axemen"));
}
