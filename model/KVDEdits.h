#pragma once
// Edits of a data set as the editors make them: the working row a table editor changes before
// its table row takes the changes, and the committed edit, kept as the texts before and after so
// that undoing it puts back the very bytes and redoing it makes the same change again.

#include "KVDStruc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorkant {

class tKVDEdit {
public:
  // A table row's line text.
  struct tRowChange {
    int Table;
    int Row;
    std::string Before, After;
  };
  // A plain string of a string file; none stands for a key that the file does not hold.
  struct tStringChange {
    int File;
    std::string Key;
    std::optional<std::string> Before, After;
  };
  // The items of a sub-list; its name begins with "_".
  struct tSubListChange {
    int File;
    std::string Name;
    std::vector<std::string> Before, After;
  };
  // A whole string file, for changes that may add entries, such as a patch.
  struct tStringFileChange {
    int File;
    std::shared_ptr<const tKVDLocalisation> Before, After;
  };

  // The change of every row and string file that differs between the contents before and the
  // data set now.
  static tKVDEdit Between(const tKVDContents& before, const tKVDStructureData& after);

  // Each records a change only when before and after differ.
  void AddRow(int table, int row, std::string before, std::string after);
  void AddString(int file, std::string key, std::optional<std::string> before,
                 std::optional<std::string> after);
  void AddSubList(int file, std::string name, std::vector<std::string> before,
                  std::vector<std::string> after);

  bool Empty() const;
  const std::vector<tRowChange>& Rows() const { return RowChanges; }
  const std::vector<tStringChange>& Strings() const { return StringChanges; }
  const std::vector<tSubListChange>& SubLists() const { return SubListChanges; }
  const std::vector<tStringFileChange>& StringFiles() const { return FileChanges; }
  // Whether the edit changes anything of that string file.
  bool TouchesStringFile(int file) const;

  // Make the change, or take it back. A row or sub-list the data set no longer holds raises
  // EConvertError naming it; the changes before it stay made.
  void Redo(tKVDStructureData& data) const;
  void Undo(tKVDStructureData& data) const;

private:
  std::vector<tRowChange> RowChanges;
  std::vector<tStringChange> StringChanges;
  std::vector<tSubListChange> SubListChanges;
  std::vector<tStringFileChange> FileChanges;

  enum class tWay { Forward, Back };
  void Make(tKVDStructureData& data, tWay way) const;
};

// The items of a sub-list as texts.
std::vector<std::string> ItemsOf(const tStringList& list);

// A free-standing copy of one row of a table that an editor changes; the table row takes the
// changes only when they are accepted. The current row is known by its position and its name,
// checked at every use: a load replaces the rows, and the copy must not take another row for it.
class tKVDWorkingRow {
public:
  // A new working row of that table of the data set; no row is current.
  void Bind(tKVDStructureData& data, int table);
  // Lets go of the data set, before it goes away.
  void Detach();

  tKVDTableRow& Row() const { return *Working; }
  bool IsBound() const { return Data != nullptr; }
  // The current table row; nullptr when there is none or its position holds another row now.
  tKVDTableRow* Current() const;
  std::optional<int> CurrentPosition() const;
  // Makes the row at position current (none when it is not in the table); the working row is
  // not touched.
  void SetCurrent(std::optional<int> position);
  // After an edit of the table (not a load): the row at the current position stays current,
  // under the name it has now.
  void RefreshCurrent();
  // The current table row into the working row, dropping its edits.
  void Revert();
  // Whether the working row's text differs from the current table row's.
  bool Changed() const;
  // The change that accepting the working row makes to the current table row; empty when it
  // makes none.
  tKVDEdit Accepted() const;
  // Gives a conversion error of the working row the current row's place and the table's file.
  void Locate(EKVDTableError& error) const;

private:
  tKVDStructureData* Data = nullptr;
  int TablePosition = 0;
  std::unique_ptr<tKVDTableRow> Working;
  struct tCurrent {
    int Position;
    std::string Name;
  };
  std::optional<tCurrent> CurrentRow;

  tKVDTable& Table() const { return Data->Table(TablePosition); }
};

} // namespace vorkant
