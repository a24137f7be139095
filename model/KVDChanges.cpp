#include "KVDChanges.h"

#include "TextHelpers.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace vorkant {
namespace {

class tPlaceLister {
public:
  tPlaceLister(const tKVDStructureData& base, const tKVDStructureData& patched, tListedPlaces which)
      : Base(base), Patched(patched), Which(which) {}

  std::vector<tDataChange> List(const tIniProfile& patch) {
    for (int position = 0; position < 3; ++position) ListTable(patch, position);
    for (int i = 0; i < Base.StringFileCount(); ++i) ListStringFile(patch, i);
    return std::move(Places);
  }

private:
  const tKVDStructureData& Base;
  const tKVDStructureData& Patched;
  const tListedPlaces Which;
  std::vector<tDataChange> Places;

  void Add(tDataChange change) {
    if (Which == tListedPlaces::Set || change.New || change.Before != change.After)
      Places.push_back(std::move(change));
  }

  // A row named by several lines is listed once, with the columns all of them set.
  void ListTable(const tIniProfile& patch, int position) {
    tStringList lines;
    Base.PatchRowLines(patch, position, lines);
    const tKVDTable& before = Base.Table(position);
    const tKVDTable& after = Patched.Table(position);
    std::vector<std::pair<int, int>> rows; // base row, patched row
    std::map<int, std::set<int>> columnsOfRow;
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string_view line = lines.Item(i);
      const size_t eq = line.find('=');
      const std::string_view name = line.substr(0, eq);
      const int b = before.RowIndexOf(name), a = after.RowIndexOf(name);
      if (eq == std::string_view::npos || b < 0 || a < 0) continue;
      auto [columns, first] = columnsOfRow.try_emplace(b);
      if (first) rows.emplace_back(b, a);
      for (auto [column, cell] : before.CellsSetBy(line.substr(eq + 1)))
        columns->second.insert(column);
    }
    for (auto [b, a] : rows)
      for (int column : columnsOfRow[b])
        Add({tChangeKind::Cell, Base.TableFileName(position), before.RowName(b), column,
             Base.ColumnCaption(position, column), std::string(before.Row(b).CellText(column)),
             std::string(after.Row(a).CellText(column)), false});
  }

  void ListStringFile(const tIniProfile& patch, int i) {
    tKVDDifference difference;
    Base.PatchStringDifference(patch, i, difference);
    const tStringList& entries = difference.Entries();
    std::set<std::string_view> listed;
    for (int e = 0; e < entries.Count(); ++e) {
      const std::string_view key = entries.NameAt(e);
      if (!listed.insert(key).second) continue;
      if (const tStringList* items = entries.ListAt(e))
        ListSubList(i, key, *items);
      else
        ListString(i, key);
    }
  }

  void ListString(int i, std::string_view key) {
    const tKVDLocalisation& before = Base.StringFile(i);
    const tKVDLocalisation& after = Patched.StringFile(i);
    if (after.Entries().IndexOfName(key) < 0) return;
    const bool inBase = before.Entries().IndexOfName(key) >= 0;
    Add({tChangeKind::String, Base.StringFileName(i), std::string(key), -1, "",
         inBase ? before.ValueOf(key) : "", after.ValueOf(key), !inBase});
  }

  // Items are set where applying puts them: an unchanged mark past the end of the list sets
  // nothing, so the items after it move up. A sub-list the base lacks is taken whole.
  void ListSubList(int i, std::string_view key, const tStringList& items) {
    const tStringList* before = Base.StringFile(i).SubListNamed(key);
    const tStringList* after = Patched.StringFile(i).SubListNamed(key);
    if (!after) return;
    const std::string file = Base.StringFileName(i);
    const int baseCount = before ? before->Count() : 0;
    int count = baseCount;
    for (int j = 0; j < items.Count(); ++j) {
      if (before && items.Item(j) == UnchangedMarker) continue;
      const int at = !before || j < count ? j : count++;
      if (at >= after->Count()) break;
      Add({tChangeKind::SubListItem, file, std::string(key), at, "",
           at < baseCount ? before->Item(at) : "", after->Item(at), at >= baseCount});
    }
  }
};

} // namespace

bool tDataChange::SamePlace(const tDataChange& other) const {
  return std::tie(Kind, File, Place, Index) ==
         std::tie(other.Kind, other.File, other.Place, other.Index);
}

std::vector<tDataChange> ListPatchPlaces(const tKVDStructureData& base,
                                         const tKVDStructureData& patched, const tIniProfile& patch,
                                         tListedPlaces which) {
  return tPlaceLister(base, patched, which).List(patch);
}

std::vector<tPatchConflict> FindConflicts(const std::vector<std::vector<tDataChange>>& patches) {
  using tPlaceKey = std::tuple<tChangeKind, std::string_view, std::string_view, int>;
  std::map<tPlaceKey, size_t> indexOfPlace;
  std::vector<tPatchConflict> places;
  for (size_t p = 0; p < patches.size(); ++p)
    for (const tDataChange& change : patches[p]) {
      tPlaceKey key{change.Kind, change.File, change.Place, change.Index};
      auto [found, added] = indexOfPlace.try_emplace(key, places.size());
      if (added) places.emplace_back();
      places[found->second].Settings.emplace_back(static_cast<int>(p), change);
    }
  std::vector<tPatchConflict> conflicts;
  for (tPatchConflict& place : places) {
    const std::string& first = place.Settings.front().second.After;
    if (std::any_of(place.Settings.begin(), place.Settings.end(),
                    [&](const auto& setting) { return setting.second.After != first; }))
      conflicts.push_back(std::move(place));
  }
  return conflicts;
}

} // namespace vorkant
