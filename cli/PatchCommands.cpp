/*
 * Loads a data set, takes a copy of it or reads a second folder beside it, and lists or saves what
 * patches make of it. The show commands compare a "before" view with an "after" view and hand the
 * changes to one printer for text and JSON. The merge runs twice over its patches: first each on
 * its own to find conflicts, then all in turn on the same data, which is saved as one patch
 * against the base. Applying a patch changes the loaded data in place, so the "before" copy has to
 * be taken first.
 */
#include "PatchCommands.h"

#include "Codec.h"
#include "KVDChanges.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vorkant {
namespace {

// What a listing calls the parts of a patch or a difference that it cannot show as changes.
struct tListingKind {
  const char* TextLabel;
  const char* JsonKey;
};
constexpr tListingKind PatchListing{"not applied", "notApplied"};
constexpr tListingKind DifferenceListing{"not recorded", "notRecorded"};

std::string Quoted(std::string_view win1251) {
  return "\"" + TerminalText(win1251) + "\"";
}

// Where a change is: file, then row and column, string key, or sub-list key and item.
std::string PlaceText(const tDataChange& change) {
  // Texts from the data pass through TerminalText, so a control character in a key or caption
  // cannot split the line. A cell reads like: file: row "Name", column 3 "Caption".
  std::string place = TerminalText(change.File) + ": ";
  switch (change.Kind) {
  case tChangeKind::Cell:
    return place + fmt::format("row {}, column {} {}", Quoted(change.Place), change.Index,
                               Quoted(change.Caption));
  case tChangeKind::String:
    return place + "string " + Quoted(change.Place);
  case tChangeKind::SubListItem:
    return place + fmt::format("sub-list {}, item {}", Quoted(change.Place), change.Index);
  }
  // Reached only by a kind outside the three above; the file alone is then the place.
  return place;
}

std::string ChangeLine(const tDataChange& change) {
  // A new entry has no earlier text, so it is marked instead of being shown as a change from an
  // empty one.
  if (change.New) return fmt::format("{} (new): {}", PlaceText(change), Quoted(change.After));
  return fmt::format("{}: {} -> {}", PlaceText(change), Quoted(change.Before),
                     Quoted(change.After));
}

// Control characters are not turned into \xNN here as they are for the terminal: the JSON writer
// escapes them itself. It does need UTF-8, and throws on invalid bytes.
nlohmann::ordered_json JsonText(std::string_view win1251) {
  return Win1251ToUtf8(win1251);
}

nlohmann::ordered_json JsonChange(const tDataChange& change) {
  nlohmann::ordered_json json;
  switch (change.Kind) {
  case tChangeKind::Cell:
    json = {{"kind", "cell"},
            {"file", JsonText(change.File)},
            {"row", JsonText(change.Place)},
            {"column", change.Index},
            {"caption", JsonText(change.Caption)}};
    break;
  case tChangeKind::String:
    json = {{"kind", "string"}, {"file", JsonText(change.File)}, {"key", JsonText(change.Place)}};
    break;
  case tChangeKind::SubListItem:
    json = {{"kind", "sub-list item"},
            {"file", JsonText(change.File)},
            {"key", JsonText(change.Place)},
            {"item", change.Index}};
    break;
  }
  // Null tells an entry that did not exist from one whose text was empty. Both keys come after
  // those of the place, as ordered_json keeps the order of insertion.
  json["before"] = change.New ? nlohmann::ordered_json(nullptr) : JsonText(change.Before);
  json["after"] = JsonText(change.After);
  return json;
}

void PrintListing(const std::vector<tDataChange>& changes, const tPatchWarnings& skipped,
                  const tListingKind& kind, tOutputFormat format, std::ostream& out) {
  if (format == tOutputFormat::Json) {
    // Both arrays are created before they are filled, so a listing with nothing to show still has
    // both keys.
    nlohmann::ordered_json json = {{"changes", nlohmann::ordered_json::array()},
                                   {kind.JsonKey, nlohmann::ordered_json::array()}};
    for (const tDataChange& change : changes) json["changes"].push_back(JsonChange(change));
    for (const std::string& text : skipped) json[kind.JsonKey].push_back(JsonText(text));
    out << json.dump(2) << '\n';
    return;
  }
  for (const tDataChange& change : changes) out << ChangeLine(change) << '\n';
  for (const std::string& text : skipped)
    out << kind.TextLabel << ": " << TerminalText(text) << '\n';
  // One change and no skipped parts give "1 change, 0 not applied"; two and three give "2 changes,
  // 3 not applied".
  out << fmt::format("{} change{}, {} {}\n", changes.size(), changes.size() == 1 ? "" : "s",
                     skipped.size(), kind.TextLabel);
}

std::string ConflictText(const tPatchConflict& conflict,
                         const std::vector<std::filesystem::path>& patches) {
  // Settings must not be empty: its first entry supplies the place for the whole line. The number
  // in each entry is an index into patches, so the list passed must be the one the conflicts were
  // found from, in the same order.
  std::string text = "conflict: " + PlaceText(conflict.Settings.front().second) + ":";
  for (const auto& [patch, change] : conflict.Settings)
    text += fmt::format(" {} sets {};", patches[static_cast<size_t>(patch)].string(),
                        Quoted(change.After));
  // Drops the semicolon after the last setting, leaving for example: a.kvt sets "1"; b.kvt sets
  // "2".
  text.pop_back();
  return text;
}

// The places each patch sets, each applied alone to the base.
std::vector<std::vector<tDataChange>>
PlacesOfPatches(tKVDStructureData& base, const std::vector<std::filesystem::path>& patches) {
  std::vector<std::vector<tDataChange>> places;
  // One copy is the "before" side for every patch, which is right only while base is back in this
  // state at the start of each pass.
  const tKVDContents pristine = base.CopyContents();
  for (const std::filesystem::path& path : patches) {
    const auto patch = tKVDStructureData::ReadPatchFile(path);
    // Each pass adds one list, so places[i] belongs to patches[i]. Parts that do not apply are not
    // collected here; MergePatches gathers them when it applies the patches for good.
    base.Trying([&] {
      base.ApplyPatch(*patch);
      places.push_back(ListPatchPlaces(base, tDataView::Of(pristine), tDataView::Of(base), *patch,
                                       tListedPlaces::Set));
    });
  }
  return places;
}

} // namespace

void ShowPatch(DataSetLoader& loader, const std::filesystem::path& patchPath,
               const std::filesystem::path& baseFolder, tOutputFormat format, std::ostream& out) {
  RequireFile(patchPath);
  const auto patch = tKVDStructureData::ReadPatchFile(patchPath);
  tKVDStructureData& data = loader.Load(baseFolder);
  // Must come before ApplyPatch, or both views would show the patched data and the listing would
  // find no change.
  const tKVDContents base = data.CopyContents();
  tPatchWarnings skipped;
  data.ApplyPatch(*patch, &skipped);
  PrintListing(ListPatchPlaces(data, tDataView::Of(base), tDataView::Of(data), *patch,
                               tListedPlaces::Changed),
               skipped, PatchListing, format, out);
}

void ShowDifference(DataSetLoader& loader, const std::filesystem::path& baseFolder,
                    const std::filesystem::path& folder, tOutputFormat format, std::ostream& out) {
  // The changed folder is the loaded data set and the base is only read beside it, so the base is
  // "before" and the folder "after" in the listing below.
  const tKVDStructureData& data = loader.Load(folder);
  const tKVDContents base = data.ReadFolderAside(baseFolder);
  // The patch lives in memory only; it is made to be listed and no file is written.
  tIniProfile patch(tIniProfile::tInMemory{});
  tPatchWarnings uncarried;
  data.MakePatch(base, patch, &uncarried);
  PrintListing(ListPatchPlaces(data, tDataView::Of(base), tDataView::Of(data), patch,
                               tListedPlaces::Changed),
               uncarried, DifferenceListing, format, out);
}

void ApplyPatches(DataSetLoader& loader, const std::filesystem::path& folder,
                  const std::vector<std::filesystem::path>& patches,
                  const std::filesystem::path& dest, std::ostream& err) {
  for (const std::filesystem::path& patch : patches) RequireFile(patch);
  tKVDStructureData& data = loader.Load(folder);
  tPatchWarnings warnings;
  // The patches build on one another in the order given, with no search for conflicts, and their
  // warnings gather in one list.
  for (const std::filesystem::path& patch : patches) data.LoadPatch(patch, &warnings);
  // Printed before the save, so the warnings are seen even if saving fails.
  PrintWarnings(warnings, err);
  data.SaveDirectory(dest);
}

int MergePatches(DataSetLoader& loader, const std::filesystem::path& baseFolder,
                 const std::filesystem::path& outPath,
                 const std::vector<std::filesystem::path>& patches, bool laterWins,
                 std::ostream& err) {
  for (const std::filesystem::path& patch : patches) RequireFile(patch);
  tKVDStructureData& merged = loader.Load(baseFolder);
  // Has to run before any patch is loaded for good, since each patch is compared with the plain
  // base.
  const std::vector<tPatchConflict> conflicts = FindConflicts(PlacesOfPatches(merged, patches));
  // The same lines serve both outcomes: with laterWins they are warnings and the merge goes on,
  // without it they are the reason for the refusal below.
  for (const tPatchConflict& conflict : conflicts)
    err << (laterWins ? "warning: " : "") << ConflictText(conflict, patches) << '\n';
  if (!conflicts.empty() && !laterWins) {
    err << fmt::format("{} conflict{}; nothing written (--later-wins takes the later patch's "
                       "text)\n",
                       conflicts.size(), conflicts.size() == 1 ? "" : "s");
    return ExitRejected;
  }
  tPatchWarnings warnings;
  // The order decides the result: where two patches set one place, the one loaded later replaces
  // the text of the earlier.
  for (const std::filesystem::path& patch : patches) merged.LoadPatch(patch, &warnings);
  // The callback reports what the merged patch cannot carry and answers true whatever it is given,
  // so these warnings come out ahead of those from loading the patches.
  merged.SavePatch(baseFolder, outPath, nullptr, [&](const tPatchWarnings& uncarried) {
    PrintWarnings(uncarried, err);
    return true;
  });
  PrintWarnings(warnings, err);
  return 0;
}

} // namespace vorkant
