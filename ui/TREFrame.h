#pragma once
// The frame that edits one row of one table through child controls bound by their tags.
//
// A tag is a field code: n (1 to 65535) names column n-1; c * 65536 + k names item k-1 of the
// list-type column c-1; a negative tag on a value-list grid names every column without a control
// of its own, followed by the items of column -tag-1 when that is a parameter column. Three kinds
// of tagged control take part: the page of a QTabWidget (its tab gets the field's caption), the
// CheckListBox (a set column, one item per named-list entry) and the ValueListEditor (one row per
// column or item, its code attached: a column index for a whole column, an item code for one
// item).
//
// The frame never owns or chooses a row: its owner gives it a working row and says when to show
// and when to store it. It keeps no other state between a ShowControls and a StoreControls; the
// controls hold the user's edits.

#include "OrdinalItems.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

class CheckListBox;
class ValueListEditor;
class tKVDStructureData;
class tKVDTable;
class tKVDTableRow;
class tStringList;

// The code of item k (from 0) of column c (from 0) is (c + 1) * ItemCodeBase + k + 1.
inline constexpr int ItemCodeBase = 65536;

// The edit mask of integer rows: an optional sign or digit, then up to five optional digits, with
// blanks shown as spaces and only the typed characters kept.
inline constexpr char IntegerMask[] = "#00000; ";

// The field code in a control's "tag" property; 0 for none.
int ControlTag(const QWidget& control);
void SetControlTag(QWidget& control, int tag);

class TTableRowEditor : public QWidget {
  Q_OBJECT

public:
  explicit TTableRowEditor(QWidget* parent = nullptr);

  // After every load of the data set: prepares every tagged control, in component order, for
  // it. A derived frame first chooses its table and field list (SetTable, SetFieldList).
  virtual void BindData(tKVDStructureData& dataSet);
  // Before the data set goes away: every check list is emptied, so that none fills from the data
  // set when shown before the next BindData.
  void Detach();
  // The working row (owned by the caller, a scratch row of the table) is shown at once.
  void SetRow(tKVDTableRow& row);
  // The working row into every tagged control.
  virtual void ShowControls();
  // Every tagged control into the working row, edited values only. A value that does not convert
  // raises (EKVDTableError for a whole column, EConvertError for an item); rows before it are
  // stored.
  void StoreControls();
  // Prepares one control, of this frame or of the owner, by its tag. A control whose column the
  // table lacks is hidden for good, a tab sheet with its tab.
  void SetupControl(QWidget& control);

  QString FieldCaption(int code) const;
  // Appends the display texts of a field code with their ordinals.
  virtual void FillItems(TOrdinalItems& target, int code) const;
  QWidget* FindTaggedComponent(int tag) const;
  // The control that shows a column (its grid row current) brought into view and focused; false
  // when no control shows it.
  bool FocusColumn(int column);

  // The validation handler for value-list grids (ValueListEditor::SetValidateHandler): checks a
  // typed value against its column's type and raises EConvertError with the user's message.
  void ValidateValue(ValueListEditor& sender, int row, const QString& key,
                     const QString& value) const;

protected:
  void SetTable(const tKVDTable& table);
  void SetFieldList(const tStringList& fieldList);
  // Tags a child control and puts it last in the component order.
  void AddTaggedControl(QWidget& control, int tag);

  // The rows of a grid with a non-negative tag: by default the items of column tag-1.
  virtual void AddListRows(ValueListEditor& grid, int tag);
  void AddColumnRow(ValueListEditor& grid, int column);
  void AddItemRow(ValueListEditor& grid, int column, int item);

  tKVDStructureData& Data() const { return *DataSet; }
  const tKVDTable& Table() const { return *EditedTable; }
  tKVDTableRow& Row() const { return *WorkingRow; }
  // The string of a key in a string file; empty when the key or the file is absent.
  std::string StringOf(int file, std::string_view key) const;

private:
  tKVDStructureData* DataSet = nullptr;
  const tKVDTable* EditedTable = nullptr;
  const tStringList* FieldList = nullptr;
  tKVDTableRow* WorkingRow = nullptr;
  std::vector<QPointer<QWidget>> Tagged;

  // The named list of a column; an empty one when it has none.
  const tStringList& NamedList(int column) const;
  void FillUnitItems(TOrdinalItems& target, int columnCode) const;

  void SetupCheckList(CheckListBox& list, int tag);
  void SetupValueList(ValueListEditor& grid, int tag);
  void AddUnboundColumnRows(ValueListEditor& grid);
  void SetupRowEditing(ValueListEditor& grid);

  // Shown, stored: a control whose column the working row lacks is passed over.
  bool IsBound(int tag) const;
  void ShowControl(QWidget& control);
  void ShowCheckList(CheckListBox& list, int tag);
  void ShowValueList(ValueListEditor& grid);
  // The text a row shows for the working row; none for an item of a field that is no list.
  std::optional<QString> ShownValue(const ValueListEditor& grid, int row) const;
  void StoreControl(QWidget& control);
  void StoreCheckList(CheckListBox& list, int tag);
  void StoreValueList(ValueListEditor& grid);
  void StoreValueRow(ValueListEditor& grid, int row);
};

} // namespace vorkant
