/*
 * Records changes to tables and string files as states before and after, and replays them in
 * either direction. An edit is filled by comparing two data sets or through the Add methods, and
 * Redo and Undo share one routine that picks which state to write. The working row is edited apart
 * from its table: Bind comes first, then SetCurrent and Revert to load a row, and Accepted turns
 * the result into an edit. The table itself changes only when that edit is redone.
 */
#include "KVDEdits.h"

#include "TextHelpers.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

tStringList ListOf(const std::vector<std::string>& items) {
  tStringList list;
  for (const std::string& item : items) list.Add(item);
  return list;
}

// The edit needs its own copy, since the live file goes on changing; being const, it can be shared
// between copies of the edit.
std::shared_ptr<const tKVDLocalisation> CopyOf(const tKVDLocalisation& file) {
  auto copy = std::make_shared<tKVDLocalisation>();
  copy->CopyFrom(file);
  return copy;
}

// Returns a reference to one of its arguments, so both must outlive the use of the result.
template <typename T> const T& Pick(const T& before, const T& after, bool forward) {
  return forward ? after : before;
}

} // namespace

std::vector<std::string> ItemsOf(const tStringList& list) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) items.emplace_back(list.Item(i));
  return items;
}

// Tables, rows and files pair by position, so after must hold at least the tables and string files
// of before, in the same order.
tKVDEdit tKVDEdit::Between(const tKVDContents& before, const tKVDStructureData& after) {
  tKVDEdit edit;
  for (int t = 0; t < static_cast<int>(before.Tables.size()); ++t) {
    const tKVDTable& old = *before.Tables[static_cast<size_t>(t)];
    const tKVDTable& now = after.Table(t);
    // Stopping at the shorter table keeps Row() inside both.
    for (int r = 0; r < std::min(old.RowCount(), now.RowCount()); ++r)
      edit.AddRow(t, r, old.Row(r).Format(), now.Row(r).Format());
  }
  for (int f = 0; f < static_cast<int>(before.StringFiles.size()); ++f) {
    const tKVDLocalisation& old = *before.StringFiles[static_cast<size_t>(f)];
    const tKVDLocalisation& now = after.StringFile(f);
    // String files are recorded whole, so added and removed entries are covered without comparing
    // keys.
    if (!old.SameContents(now)) edit.FileChanges.push_back({f, CopyOf(old), CopyOf(now)});
  }
  return edit;
}

void tKVDEdit::AddRow(int table, int row, std::string before, std::string after) {
  if (before != after) RowChanges.push_back({table, row, std::move(before), std::move(after)});
}

void tKVDEdit::AddString(int file, std::string key, std::optional<std::string> before,
                         std::optional<std::string> after) {
  // No value differs from an empty one, so adding a key with an empty text is recorded. At least
  // one side of a recorded change therefore holds a value, which Make relies on.
  if (before != after)
    StringChanges.push_back({file, std::move(key), std::move(before), std::move(after)});
}

void tKVDEdit::AddSubList(int file, std::string name, std::vector<std::string> before,
                          std::vector<std::string> after) {
  if (before != after)
    SubListChanges.push_back({file, std::move(name), std::move(before), std::move(after)});
}

bool tKVDEdit::Empty() const {
  return RowChanges.empty() && StringChanges.empty() && SubListChanges.empty() &&
         FileChanges.empty();
}

bool tKVDEdit::TouchesStringFile(int file) const {
  // Generic because the three change types share only their File member; row changes belong to
  // tables and do not count.
  auto in = [file](const auto& changes) {
    for (const auto& change : changes)
      if (change.File == file) return true;
    return false;
  };
  return in(StringChanges) || in(SubListChanges) || in(FileChanges);
}

void tKVDEdit::Redo(tKVDStructureData& data) const {
  Make(data, tWay::Forward);
}

void tKVDEdit::Undo(tKVDStructureData& data) const {
  Make(data, tWay::Back);
}

// Back, the changes are taken back in the reverse order.
void tKVDEdit::Make(tKVDStructureData& data, tWay way) const {
  const bool forward = way == tWay::Forward;
  auto each = [forward](const auto& changes, auto&& make) {
    if (forward)
      for (const auto& change : changes) make(change);
    else
      for (auto it = changes.rbegin(); it != changes.rend(); ++it) make(*it);
  };
  auto rows = [&] {
    each(RowChanges, [&](const tRowChange& change) {
      tKVDTable& table = data.Table(change.Table);
      if (change.Row >= table.RowCount())
        throw EConvertError(fmt::format("{}: row {} is no longer there",
                                        data.TableFileName(change.Table), change.Row));
      table.Row(change.Row).Parse(Pick(change.Before, change.After, forward));
    });
  };
  auto strings = [&] {
    each(StringChanges, [&](const tStringChange& change) {
      tKVDLocalisation& file = data.StringFile(change.File);
      // The state being left is from, the state wanted is to. For a key added with "5", Redo has
      // no from and calls SetValue; Undo has from "5" and no to, and removes "key=5".
      const auto& from = Pick(change.After, change.Before, forward);
      const auto& to = Pick(change.Before, change.After, forward);
      if (!to)
        file.RemoveString(change.Key + "=" + *from);
      else if (from)
        file.ReplaceString(change.Key + "=" + *from, *to);
      else
        file.SetValue(change.Key, *to);
    });
  };
  auto subLists = [&] {
    each(SubListChanges, [&](const tSubListChange& change) {
      tStringList* items = data.StringFile(change.File).SubListNamed(change.Name);
      if (!items)
        throw EConvertError(fmt::format("{}: sub-list \"{}\" is no longer there",
                                        data.StringFileName(change.File), change.Name));
      items->CopyFrom(ListOf(Pick(change.Before, change.After, forward)));
    });
  };
  auto files = [&] {
    each(FileChanges, [&](const tStringFileChange& change) {
      data.StringFile(change.File).CopyFrom(*Pick(change.Before, change.After, forward));
    });
  };
  // A whole-file change overwrites the strings and sub-lists of its file, so it is made last and
  // must be taken back first; otherwise it would cover what the smaller changes restored.
  if (forward) {
    rows(), strings(), subLists(), files();
  } else {
    files(), subLists(), strings(), rows();
  }
}

// ---- the working row ---------------------------------------------------------------------

void tKVDWorkingRow::Bind(tKVDStructureData& data, int table) {
  // The data set is not owned and must outlive the binding or be let go with Detach. Row() may be
  // used only after a first Bind, which creates the working row.
  Data = &data;
  TablePosition = table;
  Working = std::make_unique<tKVDTableRow>(data.Table(table));
  CurrentRow.reset();
}

void tKVDWorkingRow::Detach() {
  Data = nullptr;
  CurrentRow.reset();
}

// With row 3 remembered as "A", a table that now has "B" at 3 gives nullptr; a row of the same
// name at the same position still counts as current.
tKVDTableRow* tKVDWorkingRow::Current() const {
  if (!Data || !CurrentRow) return nullptr;
  tKVDTable& table = Table();
  const int position = CurrentRow->Position;
  if (position < 0 || position >= table.RowCount() || table.RowName(position) != CurrentRow->Name)
    return nullptr;
  return &table.Row(position);
}

std::optional<int> tKVDWorkingRow::CurrentPosition() const {
  return Current() ? std::optional(CurrentRow->Position) : std::nullopt;
}

void tKVDWorkingRow::SetCurrent(std::optional<int> position) {
  // Cleared first, so a refused position leaves no current row rather than the earlier one.
  CurrentRow.reset();
  if (Data && position && *position >= 0 && *position < Table().RowCount())
    CurrentRow = tCurrent{*position, Table().RowName(*position)};
}

void tKVDWorkingRow::RefreshCurrent() {
  if (CurrentRow) SetCurrent(CurrentRow->Position);
}

void tKVDWorkingRow::Revert() {
  // Copies through the row's text; without a current row the working row keeps its edits.
  if (const tKVDTableRow* row = Current()) Working->Parse(row->Format());
}

bool tKVDWorkingRow::Changed() const {
  const tKVDTableRow* row = Current();
  return row && Working->Format() != row->Format();
}

tKVDEdit tKVDWorkingRow::Accepted() const {
  tKVDEdit edit;
  // Only describes the change; AddRow drops it when the texts are equal, which leaves the edit
  // empty.
  if (const tKVDTableRow* row = Current())
    edit.AddRow(TablePosition, CurrentRow->Position, row->Format(), Working->Format());
  return edit;
}

void tKVDWorkingRow::Locate(EKVDTableError& error) const {
  if (!Data) return;
  // The row is set only while it is still current, but the table and file are set whenever bound;
  // CellPlace needs the source table to choose the field list.
  if (Current()) error.SetRow(CurrentRow->Position, CurrentRow->Name);
  error.SetSourceTable(&Table());
  error.SetFileName(Data->TableFileName(TablePosition));
}

} // namespace vorkant
