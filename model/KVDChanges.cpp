/*
 * Works out which places a patch names and pairs each one's text in the base with its text in the
 * patched data. A short-lived lister walks the tables and then the string files, takes the names
 * from the patch and the texts from two views, and filters what it collects in Add. Lists made
 * with tListedPlaces::Set, one for each patch, are what FindConflicts groups by place. TextAt
 * looks one listed place up again in any other view.
 */
#include "KVDChanges.h"

#include "TextHelpers.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace vorkant {
namespace {

// Holds references to its arguments and gives its result away by move, so one object serves for
// one List call while those arguments live.
class tPlaceLister {
public:
  tPlaceLister(const tKVDStructureData& structure, const tDataView& base, const tDataView& patched,
               tListedPlaces which)
      : Structure(structure), Base(base), Patched(patched), Which(which) {}

  std::vector<tDataChange> List(const tIniProfile& patch) {
    for (int position = 0; position < 3; ++position) ListTable(patch, position);
    for (int i = 0; i < Structure.StringFileCount(); ++i) ListStringFile(patch, i);
    return std::move(Places);
  }

private:
  const tKVDStructureData& Structure;
  const tDataView& Base;
  const tDataView& Patched;
  const tListedPlaces Which;
  std::vector<tDataChange> Places;

  void Add(tDataChange change) {
    // New is tested apart from the texts, because an added string or item may be empty and would
    // then equal the empty Before of a missing place.
    if (Which == tListedPlaces::Set || change.New || change.Before != change.After)
      Places.push_back(std::move(change));
  }

  // A row named by several lines is listed once, with the columns all of them set.
  void ListTable(const tIniProfile& patch, int position) {
    tStringList lines;
    Structure.PatchRowLines(patch, position, lines);
    const tKVDTable& before = *Base.Tables.at(position);
    const tKVDTable& after = *Patched.Tables.at(position);
    // The vector keeps the rows in patch order, which the map, sorted by row number, would lose.
    // Lines for rows 7, 2 and 7 again give rows 7, 2, and the columns of both lines for 7 are
    // merged.
    std::vector<std::pair<int, int>> rows; // base row, patched row
    std::map<int, std::set<int>> columnsOfRow;
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string_view line = lines.Item(i);
      const size_t eq = line.find('=');
      const std::string_view name = line.substr(0, eq);
      const int b = before.RowIndexOf(name), a = after.RowIndexOf(name);
      // A line without "=" must be left here: eq + 1 would wrap to 0 below and the whole line
      // would be read as cells.
      if (eq == std::string_view::npos || b < 0 || a < 0) continue;
      auto [columns, first] = columnsOfRow.try_emplace(b);
      if (first) rows.emplace_back(b, a);
      for (auto [column, cell] : before.CellsSetBy(line.substr(eq + 1)))
        columns->second.insert(column);
    }
    // The row may have different numbers in the two tables, so each text is read by its own
    // number; the columns come out in ascending order.
    for (auto [b, a] : rows)
      for (int column : columnsOfRow[b])
        Add({tChangeKind::Cell, position, a, Structure.TableFileName(position), before.RowName(b),
             column, Structure.ColumnCaption(position, column),
             std::string(before.Row(b).CellText(column)),
             std::string(after.Row(a).CellText(column)), false});
  }

  void ListStringFile(const tIniProfile& patch, int i) {
    tKVDDifference difference;
    Structure.PatchStringDifference(patch, i, difference);
    const tStringList& entries = difference.Entries();
    std::set<std::string_view> listed;
    for (int e = 0; e < entries.Count(); ++e) {
      const std::string_view key = entries.NameAt(e);
      // The first entry of a key decides whether it is listed as a string or as a sub-list; later
      // ones are passed over.
      if (!listed.insert(key).second) continue;
      if (const tStringList* items = entries.ListAt(e))
        ListSubList(i, key, *items);
      else
        ListString(i, key);
    }
  }

  void ListString(int i, std::string_view key) {
    const tKVDLocalisation& before = *Base.StringFiles.at(i);
    const tKVDLocalisation& after = *Patched.StringFiles.at(i);
    if (after.Entries().IndexOfName(key) < 0) return;
    // Presence is asked apart from the text, since an empty string in the base is not the same as
    // none.
    const bool inBase = before.Entries().IndexOfName(key) >= 0;
    Add({tChangeKind::String, i, -1, Structure.StringFileName(i), std::string(key), -1, "",
         inBase ? before.ValueOf(key) : "", after.ValueOf(key), !inBase});
  }

  // Items are set where applying puts them: an unchanged mark past the end of the list sets
  // nothing, so the items after it move up. A sub-list the base lacks is taken whole.
  void ListSubList(int i, std::string_view key, const tStringList& items) {
    const tStringList* before = Base.StringFiles.at(i)->SubListNamed(key);
    const tStringList* after = Patched.StringFiles.at(i)->SubListNamed(key);
    if (!after) return;
    const std::string file = Structure.StringFileName(i);
    const int baseCount = before ? before->Count() : 0;
    int count = baseCount;
    for (int j = 0; j < items.Count(); ++j) {
      if (before && items.Item(j) == UnchangedMarker) continue;
      // count is the length the list has reached so far. With two base items and the patch items
      // unchanged, "b", unchanged, "d", the second goes to 1; the third is skipped without raising
      // count, so "d" goes to 2 and not 3.
      const int at = !before || j < count ? j : count++;
      // Positions only rise from item to item, so once one lies past the end of the patched list,
      // all later ones do too.
      if (at >= after->Count()) break;
      // The comparison with baseCount also covers a base without the sub-list: baseCount is then 0
      // and before, which is null, is not used.
      Add({tChangeKind::SubListItem, i, -1, file, std::string(key), at, "",
           std::string(at < baseCount ? before->Item(at) : ""), std::string(after->Item(at)),
           at >= baseCount});
    }
  }
};

} // namespace

// A view owns nothing: it holds bare pointers, so the data must outlive it. Tables and string
// files are found by position, which has to mean the same one in every view compared.
tDataView tDataView::Of(const tKVDStructureData& data) {
  tDataView view;
  for (int position = 0; position < 3; ++position) view.Tables.push_back(&data.Table(position));
  for (int i = 0; i < data.StringFileCount(); ++i) view.StringFiles.push_back(&data.StringFile(i));
  return view;
}

tDataView tDataView::Of(const tKVDContents& contents) {
  tDataView view;
  for (const auto& table : contents.Tables) view.Tables.push_back(table.get());
  for (const auto& strings : contents.StringFiles) view.StringFiles.push_back(strings.get());
  return view;
}

std::vector<tDataChange> ListPatchPlaces(const tKVDStructureData& structure, const tDataView& base,
                                         const tDataView& patched, const tIniProfile& patch,
                                         tListedPlaces which) {
  return tPlaceLister(structure, base, patched, which).List(patch);
}

std::vector<tDataChange> ListPatchPlaces(const tKVDStructureData& base,
                                         const tKVDStructureData& patched, const tIniProfile& patch,
                                         tListedPlaces which) {
  // The base also serves as the structure, so the patch is read by the base's description.
  return ListPatchPlaces(base, tDataView::Of(base), tDataView::Of(patched), patch, which);
}

std::optional<std::string> TextAt(const tDataView& data, const tDataChange& place) {
  if (place.Kind == tChangeKind::Cell) {
    const tKVDTable& table = *data.Tables.at(place.Position);
    // The row is looked up by name and not by place.Row, which is a number in the changed data and
    // may be another row here.
    const int row = table.RowIndexOf(place.Place);
    if (row < 0) return std::nullopt;
    // The column is passed on unchecked; it has to be one the table has.
    return std::string(table.Row(row).CellText(place.Index));
  }
  const tKVDLocalisation& strings = *data.StringFiles.at(place.Position);
  if (place.Kind == tChangeKind::String) {
    if (strings.Entries().IndexOfName(place.Place) < 0) return std::nullopt;
    return strings.ValueOf(place.Place);
  }
  const tStringList* items = strings.SubListNamed(place.Place);
  // None means the place is missing; an item that is there but empty gives an empty text.
  if (!items || place.Index >= items->Count()) return std::nullopt;
  return std::string(items->Item(place.Index));
}

std::vector<tPatchConflict> FindConflicts(const std::vector<std::vector<tDataChange>>& patches) {
  using tPlaceKey = std::tuple<tChangeKind, std::string_view, std::string_view, int>;
  std::map<tPlaceKey, size_t> indexOfPlace;
  std::vector<tPatchConflict> places;
  for (size_t p = 0; p < patches.size(); ++p)
    for (const tDataChange& change : patches[p]) {
      // The key's views point into patches, which stays unchanged during the call. Row is left out
      // of the key because an equal row name already marks the same row.
      tPlaceKey key{change.Kind, change.File, change.Place, change.Index};
      auto [found, added] = indexOfPlace.try_emplace(key, places.size());
      if (added) places.emplace_back();
      places[found->second].Settings.emplace_back(static_cast<int>(p), change);
    }
  std::vector<tPatchConflict> conflicts;
  for (tPatchConflict& place : places) {
    // Each place got a setting as it was made, so front() exists. Comparing with the first text is
    // enough: "5", "5", "7" is a conflict that keeps all three settings, while "5", "5" or a
    // single setting is none.
    const std::string& first = place.Settings.front().second.After;
    if (std::any_of(place.Settings.begin(), place.Settings.end(),
                    [&](const auto& setting) { return setting.second.After != first; }))
      conflicts.push_back(std::move(place));
  }
  return conflicts;
}

} // namespace vorkant
