#pragma once
// A page that lists the rows of one table beside a row editor on a working row. The current
// table row takes the editor's changes only when they are accepted, as one committed step; when
// the selection moves away from a changed row, the user is asked whether to accept them.

#include "EditorPage.h"
#include "KVDEdits.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkant {

class TTableRowEditor;

class TTableEditorPage : public QWidget, public TEditorPage {
  Q_OBJECT

public:
  // The editor's values into the working row and, when they changed the current row, into the
  // table as one step. A value that does not convert raises a conversion error naming the
  // column, row and table, and nothing reaches the table.
  void CommitRow();
  // Shows the current row from the table again, dropping the editor's edits.
  void ShowCurrentRow();

  void CommitPending() override { CommitRow(); }
  void DropPending() override { ShowCurrentRow(); }
  bool HasPendingEdits() override;
  // A row of this page's table, by its name; the user is asked first, as when another row is
  // chosen, when the current row's edits changed it.
  bool ShowPlace(const tDataPlace& place) override;
  bool ShowsPlace(const tDataPlace& place) const override;

  int Table() const { return TablePosition; }
  // The rows the list shows now, in its order.
  std::vector<int> ListedRows() const;
  // Offers the action in the list's context menu.
  void AddListAction(QAction* action);

protected:
  // question: asked when the selection leaves a changed row; stepKind: names the row's kind in
  // the names of its steps.
  TTableEditorPage(int table, QString question, QString stepKind, QWidget* parent);

  void SetRowEditor(TTableRowEditor& editor);
  // Binds the row editor and a new working row: no row is current, the editor is disabled.
  void BindRows(tKVDStructureData& dataSet);
  void DetachRows();
  // Makes the row at position current (none: no row). When the current row's edits changed it,
  // the user is asked first; false when the user chose to stay on it.
  bool SelectRow(std::optional<int> position);
  // The positions of this page's table that the edit changed, in its order.
  std::vector<int> ChangedRows(const tKVDEdit& edit) const;
  // After an edit of the table: the current row as the table holds it now.
  void ReshowCurrentRow();

  // What the page keeps pending besides the working row, as changes of the edit.
  virtual void AddPendingChanges(tKVDEdit&) const {}
  // After the current row's edits were accepted.
  virtual void RowCommitted() {}
  // The list's focus back on the current row, after the user chose to stay on it.
  virtual void FocusCurrentItem() = 0;
  // The list's item of the current row current and in view.
  virtual void RevealCurrentRow() { FocusCurrentItem(); }
  // The list of the table's rows and the row an item of it stands for.
  virtual QTreeWidget& RowList() const = 0;
  virtual int RowOf(const QTreeWidgetItem& item) const = 0;

  tKVDStructureData* Data = nullptr;
  tKVDWorkingRow Working;

private:
  int TablePosition;
  QString Question;
  QString StepKind;
  TTableRowEditor* Editor = nullptr;

  void StoreEditor();
  tKVDEdit PendingEdit() const;
  QString StepText() const;
};

} // namespace vorkant
