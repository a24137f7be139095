// Showing, stacking and merging patches: the listings of show-patch and diff against golden
// files, the cases of merge-patches, and merged patches against patches applied in order.
#include "CliRun.h"
#include "Codec.h"
#include "RandomEdits.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <span>

using namespace vorkant;

namespace {

const std::filesystem::path Goldens = std::filesystem::path(VORKANT_FIXTURES) / "patch-views";

// One edit of a data file, as a modder makes it by hand; texts are UTF-8 here.
struct tFileEdit {
  const char* File;
  const char* From;
  const char* To;
};

// The first unit, building and missile and a string file, edited in a cell of every field type
// they hold, a string, a sub-list item and an item appended, and a string and a unit the base
// lacks.
const tFileEdit EveryKind[] = {
    {"data/ab_units.txt", "north_spearmen\t0\t200\t100\t1\t\t", // int, enum
     "north_spearmen\t0\t250\t100\t1\tdisciplined\t"},
    {"data/ab_units.txt", "\"old_faith(3)\"", "\"old_faith(4)\""},                     // int params
    {"data/ab_units.txt", "\"spring, summer, autumn, winter\"", "\"spring, summer\""}, // set
    {"data/ab_units.txt", "{attack(0.5), defence(0.6)", "{attack(0.7), defence(0.6)"}, // params
    {"data/ab_units.txt", "charge( 2 ), defence( 3 )", "charge( 4 ), defence( 3 )"},   // unit
    {"data/ab_units.txt", "\t1\t1.1\tsk_spear", "\t1\t1.25\tsk_spear"},                // float
    {"data/ab_buildings.txt", "\"400,850,1400,2050\"", "\"400,900,1400,2050\""},       // int list
    {"data/ab_buildings.txt", "{ town_hall3, smithy}", "{ town_hall3}"},     // building set
    {"data/ab_buildings.txt", "\"0.3,0.6,0.9,1.2\"", "\"0.3,0.6,0.9,1.5\""}, // float list
    {"data/ab_buildings.txt", "\"order(0.5), health(0)", "\"order(0.75), health(0)"}, // matrix
    {"data/ab_missiles.txt", "javelin\tjavelin\t5\t35\t22.5", "javelin\tjavelin\t6\t35\t24"},
    {"data/text/factions_grand.txt", "@{\"Бреннмаркская марка\"}", "@{\"Марка Бреннмарк\"}"},
    {"data/text/factions_grand.txt", "\r\n\r\n@[\"factions_adjectives\"]",
     "\r\n@{\"Новое княжество\"}\r\n\r\n@[\"factions_adjectives\"]"},
    {"data/text/factions_grand.txt", "{\"Королевство Альтгард. Культура",
     "{\"Старое королевство Альтгард. Культура"},
    {"data/text/factions_grand.txt", "[\"faction_rebels\"]",
     "[\"faction_new_desc\"]\r\n{\"Новое государство\"}\r\n[\"faction_rebels\"]"},
};

void ApplyEdits(const std::filesystem::path& folder, std::span<const tFileEdit> edits) {
  for (const tFileEdit& edit : edits)
    Edit(folder / edit.File, Utf8ToWin1251(edit.From), Utf8ToWin1251(edit.To));
}

// VORKANT_UPDATE_GOLDEN writes what the run printed as the new golden file, to be read
// through before it is committed.
void ExpectGolden(const CliRun& run, const char* golden) {
  EXPECT_EQ(run.code, 0) << run.err;
  if (std::getenv("VORKANT_UPDATE_GOLDEN")) WriteFile(Goldens / golden, run.out);
  EXPECT_EQ(run.out, ReadFile(Goldens / golden)) << "golden " << golden;
}

} // namespace

TEST(PatchViews, ShowPatchAndDiffListEveryKindOfChange) {
  TempDir dir;
  const auto edited = CopyOfDemo(dir, "edited");
  ApplyEdits(edited, EveryKind);
  AddUnitCopy(edited, "north_spearmen", "north_spearmen_copy");
  const auto patch = dir.Path() / "every-kind.kvt";
  ASSERT_EQ(Cli({"make-patch", Demo, edited.string(), patch.string()}).code, 0);

  ExpectGolden(Cli({"diff", Demo, edited.string()}), "diff.txt");
  ExpectGolden(Cli({"diff", Demo, edited.string(), "--format", "json"}), "diff.json");

  // A row and a table the base lacks.
  Edit(patch, "[table_ab_units.txt]\r\n", "[table_ab_units.txt]\r\nno_such_unit=\xB9\t5\r\n");
  WriteFile(patch, ReadFile(patch) + "[table_nothing.txt]\r\nx=1\r\n");
  const auto show = [&](std::vector<std::string> format) {
    std::vector<std::string> args = {"show-patch", patch.filename().string(), "--base", Demo};
    args.insert(args.end(), format.begin(), format.end());
    // Run from the patch's folder, so that the listing names it as the golden does.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    CliRun run = Cli(args);
    std::filesystem::current_path(cwd);
    return run;
  };
  ExpectGolden(show({}), "show-patch.txt");
  ExpectGolden(show({"--format", "json"}), "show-patch.json");
}

TEST(PatchViews, ShowPatchRefusesWhatItCannotRead) {
  TempDir dir;
  CliRun missing = Cli({"show-patch", (dir.Path() / "none.kvt").string(), "--base", Demo});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("none.kvt"), std::string::npos) << missing.err;
  EXPECT_EQ(Cli({"diff", Demo, Demo, "--format", "xml"}).code, 2);
}

namespace {

const tFileEdit Cost250{"data/ab_units.txt", "north_spearmen\t0\t200", "north_spearmen\t0\t250"};
const tFileEdit Cost300{"data/ab_units.txt", "north_spearmen\t0\t200", "north_spearmen\t0\t300"};
const tFileEdit Upkeep{"data/ab_units.txt", "north_axemen\t0\t360\t150",
                       "north_axemen\t0\t360\t170"};
const tFileEdit OldKingdom{"data/text/factions_grand.txt", "{\"Королевство Альтгард. Культура",
                           "{\"Старое королевство Альтгард. Культура"};
const tFileEdit GreatKingdom{"data/text/factions_grand.txt", "{\"Королевство Альтгард. Культура",
                             "{\"Великое королевство Альтгард. Культура"};
const tFileEdit MarchA{"data/text/factions_grand.txt", "@{\"Бреннмаркская марка\"}",
                       "@{\"Марка Бреннмарк\"}"};
const tFileEdit MarchB{"data/text/factions_grand.txt", "@{\"Бреннмаркская марка\"}",
                       "@{\"Бреннмарк\"}"};

// Folders of one test: patches made from edited copies of the demo game, and what applying
// them gives.
class tPatchStack {
public:
  // A patch of the demo game with these edits.
  std::string Patch(const std::vector<tFileEdit>& edits) {
    const std::string name = fmt::format("p{}", ++Made);
    const auto edited = CopyOfDemo(Dir, name);
    ApplyEdits(edited, edits);
    return PatchOf(edited, name);
  }
  // The patch of an edited folder against the demo game.
  std::string PatchOf(const std::filesystem::path& edited, const std::string& name) {
    const auto patch = Path(name + ".kvt").string();
    CliRun run = Cli({"make-patch", Demo, edited.string(), patch});
    EXPECT_EQ(run.code, 0) << run.err;
    return patch;
  }
  std::filesystem::path Path(const std::string& name) const { return Dir.Path() / name; }

  CliRun Merge(const std::vector<std::string>& patches, bool laterWins) {
    std::vector<std::string> args = {"merge-patches", "--base", Demo, Path("merged.kvt").string()};
    args.insert(args.end(), patches.begin(), patches.end());
    if (laterWins) args.push_back("--later-wins");
    return Cli(args);
  }

  // Every file of the demo game with the patches applied in order, as apply-patch writes them;
  // empty when apply-patch refuses them.
  std::map<std::string, std::string> Applied(const std::vector<std::string>& patches) {
    const auto folder = Path(fmt::format("applied{}", ++Made));
    std::vector<std::string> args = {"apply-patch", Demo};
    args.insert(args.end(), patches.begin(), patches.end());
    args.push_back(folder.string());
    if (Cli(args).code != 0) return {};
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    return files;
  }

  // The merged patch, applied alone, gives what the patches give one after another.
  void ExpectMergedAppliesAsInOrder(const std::vector<std::string>& patches) {
    const auto inOrder = Applied(patches);
    const auto merged = Applied({Path("merged.kvt").string()});
    EXPECT_FALSE(merged.empty());
    EXPECT_TRUE(merged == inOrder) << "the merged patch gives other files";
  }

private:
  TempDir Dir;
  int Made = 0;
};

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

} // namespace

TEST(PatchViews, MergedPatchesConflictOnlyWhereTheySetDifferentTexts) {
  struct tCase {
    const char* Name;
    std::vector<std::vector<tFileEdit>> Patches;
    size_t Conflicts;
  };
  const tCase cases[] = {
      {"disjoint", {{Cost250}, {Upkeep, OldKingdom}}, 0},
      {"the same text twice", {{Cost250, MarchA}, {Cost250, MarchA}}, 0},
      {"a cell", {{Cost250}, {Cost300}}, 1},
      {"a string", {{OldKingdom}, {GreatKingdom}}, 1},
      {"a sub-list item", {{MarchA}, {MarchB, Upkeep}}, 1},
      {"three patches", {{Cost250}, {OldKingdom}, {Cost300, GreatKingdom}}, 2},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Name);
    tPatchStack stack;
    std::vector<std::string> patches;
    for (const auto& edits : c.Patches) patches.push_back(stack.Patch(edits));

    CliRun strict = stack.Merge(patches, false);
    EXPECT_EQ(Occurrences(strict.err, "conflict: "), c.Conflicts) << strict.err;
    EXPECT_EQ(strict.code, c.Conflicts ? 1 : 0) << strict.err;
    EXPECT_EQ(std::filesystem::exists(stack.Path("merged.kvt")), c.Conflicts == 0);

    CliRun laterWins = stack.Merge(patches, true);
    EXPECT_EQ(laterWins.code, 0) << laterWins.err;
    EXPECT_EQ(Occurrences(laterWins.err, "warning: conflict: "), c.Conflicts) << laterWins.err;
    stack.ExpectMergedAppliesAsInOrder(patches);
  }
}

TEST(PatchViews, AConflictNamesThePlaceAndEachPatchWithItsText) {
  tPatchStack stack;
  const std::vector<std::string> patches = {stack.Patch({Cost250}), stack.Patch({OldKingdom}),
                                            stack.Patch({Cost300})};
  CliRun run = stack.Merge(patches, false);
  EXPECT_EQ(run.err, fmt::format("conflict: ab_units.txt: row \"north_spearmen\", column 2 "
                                 "\"Стоимость найма\": {} sets \"250\"; {} sets \"300\"\n"
                                 "1 conflict; nothing written (--later-wins takes the later "
                                 "patch's text)\n",
                                 patches[0], patches[2]));
}

// Random edits of the demo game, a few patches of them merged: the merged patch gives what the
// patches give in order, whether they conflict (the later one winning) or not.
TEST(PatchViews, MergedRandomPatchesApplyAsThePatchesInOrder) {
  constexpr unsigned Runs = 8;
  int withoutConflict = 0;
  for (unsigned run = 0; run < Runs && !HasFailure(); ++run) {
    SCOPED_TRACE(fmt::format("run {}", run));
    tPatchStack stack;
    std::vector<std::string> patches;
    for (unsigned k = 0; k < 2 + run % 2; ++k) {
      tKVDStructureData data(Structure);
      data.LoadDirectory(Demo);
      RandomEditor editor(data, run * 7919u + k);
      for (int n = 0; n < 6; ++n) editor.EditOnce();
      const std::string name = fmt::format("r{}", k);
      try {
        data.SaveDirectory(stack.Path(name));
        tKVDStructureData(Structure).LoadDirectory(stack.Path(name));
      } catch (const std::exception&) {
        continue; // an edit the game data itself refuses, such as a level others require
      }
      patches.push_back(stack.PatchOf(stack.Path(name), name));
    }
    if (patches.size() < 2) continue;
    const auto inOrder = stack.Applied(patches);
    CliRun merged = stack.Merge(patches, true);
    if (inOrder.empty()) {
      EXPECT_EQ(merged.code, 1) << "patches that do not apply in order do not merge";
      continue;
    }
    ASSERT_EQ(merged.code, 0) << merged.err;
    withoutConflict += merged.err.find("conflict: ") == std::string::npos;
    stack.ExpectMergedAppliesAsInOrder(patches);
  }
  RecordProperty("without_conflict", withoutConflict);
  EXPECT_GT(withoutConflict, 0);
}

TEST(PatchViews, TextConvPrintsOneCellPerLine) {
  tPatchStack stack;
  const std::string patch = stack.Patch({Cost250, MarchA});
  CliRun run = Cli({"textconv", patch});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "ab_units.txt / north_spearmen / Стоимость найма: 250\n"
                     "factions_grand.txt / _factions_xzy / 1: Марка Бреннмарк\n");

  const std::string units = Cli({"textconv", Demo + "/data/ab_units.txt"}).out;
  EXPECT_NE(units.find("\nnorth_spearmen / Стоимость найма: 200\n"), std::string::npos);
  const std::string missiles = Cli({"textconv", Demo + "/data/ab_missiles.txt"}).out;
  EXPECT_NE(missiles.find("\njavelin / Дальность: 35\n"), std::string::npos);
  const std::string strings = Cli({"textconv", Demo + "/data/text/factions_grand.txt"}).out;
  EXPECT_NE(strings.find("\n_factions_xzy / 1: Бреннмаркская марка\n"), std::string::npos);
}
