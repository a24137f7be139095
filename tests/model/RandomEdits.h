#pragma once
// Edits of a data set chosen by a seeded generator, through the model's typed operations: cells
// of every field type, level counts, renames, strings and sub-list items.
#include "Codec.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "TextHelpers.h"

#include <algorithm>
#include <fmt/format.h>
#include <random>
#include <string>

namespace vorkant {

// Edits chosen by a seeded generator.
class RandomEditor {
public:
  RandomEditor(tKVDStructureData& data, unsigned seed) : Data(data), Random(seed) {}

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

} // namespace vorkant
