#pragma once
// A two-column grid of key and value rows. The key column is fixed and never edited; each row
// carries an attached integer (its code) and may offer a pick list, take an input mask or be
// read-only. Rows hold game text: a typed character that Windows-1251 lacks is refused.
//
// Leaving a cell whose text the user modified checks the text and runs the validation handler.
// A refused text is shown in a message, stays in the cell, and the cell is edited again. A
// value that was only displayed is never checked, so a wrong value loaded from data is not
// reported until it is edited.

#include "OrdinalItems.h"

#include <QTableWidget>
#include <functional>
#include <optional>

namespace vorkant {

class ValueListEditor : public QTableWidget {
  Q_OBJECT

public:
  // Raises (any std::exception) to refuse the value the user typed into the row.
  using TValidateHandler = std::function<void(ValueListEditor& sender, int row, const QString& key,
                                              const QString& value)>;

  explicit ValueListEditor(QWidget* parent = nullptr);

  // Rows are only appended or all removed; removing them drops an open cell edit unread.
  int AddRow(const QString& key, const QString& value, int code = 0);
  void ClearRows();

  QString Key(int row) const;
  void SetKey(int row, const QString& key);
  QString Value(int row) const;
  // Drops an open edit of the row unread and clears the row's modified mark.
  void SetValue(int row, const QString& value);
  int Code(int row) const;
  // The user committed a text into the row since its value was last set.
  bool IsModified(int row) const;

  // A row with a pick list is edited in a drop-down that still takes typing.
  void SetPickList(int row, const TOrdinalItems& items);
  TOrdinalItems PickList(int row) const;
  bool HasPickList(int row) const;
  // The ordinal of the row's first pick-list entry equal to text, letter case ignored.
  std::optional<int> PickOrdinal(int row, const QString& text) const;
  // The text of the row's first pick-list entry with that ordinal.
  std::optional<QString> PickText(int row, int ordinal) const;
  // A mask in the toolkit's input-mask syntax; empty for free text.
  void SetEditMask(int row, const QString& mask);
  QString EditMask(int row) const;
  // A row of a real number: a decimal comma typed is taken as the decimal point.
  void SetDecimalCommaTaken(int row);
  void SetReadOnly(int row, bool readOnly);
  bool IsReadOnly(int row) const;

  void SetValidateHandler(TValidateHandler handler);
  // Off: no cell can be edited, and an open edit is dropped.
  void SetEditingEnabled(bool enabled);
  // Ends an open cell edit as leaving the cell would, but a refusal is raised to the caller and
  // the edit stays open. Owners call it before they read the rows.
  void FinishEdit();

  // Brackets a refill: no repaint in between, and an open cell edit is dropped. May nest.
  void BeginUpdate();
  void EndUpdate();

  // The value column still takes whatever width the grid has left.
  void SetColumnWidths(int keyWidth, int valueWidth);
  // The titles above the columns ("Параметр" and "Значение" unless set); their divider widens the
  // key column. They are no row: row indexes stay the grid's own.
  void SetTitles(const QString& keyTitle, const QString& valueTitle);

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  friend class TValueListDelegate;

  TValidateHandler Validate;
  int UpdateDepth = 0;
  // Counts refills, so that a cell scheduled to be edited again is forgotten by a refill.
  int Generation = 0;

  QTableWidgetItem& KeyItem(int row) const;
  QTableWidgetItem& ValueItem(int row) const;
  // Checks a text the user committed, then writes it; raises when it is refused.
  void TakeEdit(int row, const QString& typed);
  void EditAgain(int row, const QString& refused);
  void DropEdit();
};

// Holds a grid in one update (BeginUpdate to EndUpdate) for its lifetime, failures included.
class TGridUpdate {
public:
  explicit TGridUpdate(ValueListEditor& grid) : Grid(grid) { Grid.BeginUpdate(); }
  ~TGridUpdate() { Grid.EndUpdate(); }
  TGridUpdate(const TGridUpdate&) = delete;
  TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
  ValueListEditor& Grid;
};

} // namespace vorkant
