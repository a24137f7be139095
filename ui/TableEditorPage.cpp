/*
 * Carries one table row between the table, a working copy and the editor's controls, and turns
 * accepted edits into one committed step. SetRowEditor must come first and BindRows next, since
 * the other steps use the editor and the data set they leave behind. Showing a row reverts the
 * working copy and then fills the controls from it. Accepting runs the other way: controls into
 * the working copy, then a collected edit, then the commit. SelectRow joins the two paths when the
 * current row changes.
 */
#include "TableEditorPage.h"

#include "Dialogs.h"
#include "EditHistory.h"
#include "QtText.h"
#include "TREFrame.h"

#include <QAction>
#include <QTreeWidget>

namespace vorkant {

TTableEditorPage::TTableEditorPage(int table, QString question, QString stepKind, QWidget* parent)
    : QWidget(parent), TablePosition(table), Question(std::move(question)),
      StepKind(std::move(stepKind)) {}

std::vector<int> TTableEditorPage::ListedRows() const {
  std::vector<int> rows;
  const QTreeWidget& list = RowList();
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (!list.topLevelItem(i)->isHidden()) rows.push_back(RowOf(*list.topLevelItem(i)));
  return rows;
}

void TTableEditorPage::AddListAction(QAction* action) {
  RowList().setContextMenuPolicy(Qt::ActionsContextMenu);
  RowList().addAction(action);
}

void TTableEditorPage::SetRowEditor(TTableRowEditor& editor) {
  Editor = &editor;
}

void TTableEditorPage::BindRows(tKVDStructureData& dataSet) {
  Data = &dataSet;
  Editor->BindData(dataSet);
  // The editor holds the old working row until it is given the new one.
  tKVDWorkingRow fresh;
  fresh.Bind(dataSet, TablePosition);
  // The editor keeps a pointer to this row, so the move below must leave the row object at its
  // address.
  Editor->SetRow(fresh.Row());
  Working = std::move(fresh);
  Editor->setEnabled(false);
}

void TTableEditorPage::DetachRows() {
  Editor->Detach();
  Working.Detach();
  Data = nullptr;
}

void TTableEditorPage::StoreEditor() {
  try {
    Editor->StoreControls();
  } catch (EKVDTableError& e) {
    // The exception is caught by reference and rethrown with a bare throw, so what Locate writes
    // into it reaches the caller.
    Working.Locate(e);
    throw;
  }
}

tKVDEdit TTableEditorPage::PendingEdit() const {
  tKVDEdit edit = Working.Accepted();
  AddPendingChanges(edit);
  return edit;
}

QString TTableEditorPage::StepText() const {
  const tKVDTableRow* row = Working.Current();
  const int position = Working.CurrentPosition().value_or(0);
  return QStringLiteral("изменения %1 «%2»")
      .arg(StepKind, row ? ToQt(Data->Table(TablePosition).RowName(position)) : QString());
}

void TTableEditorPage::CommitRow() {
  if (!Working.Current()) return;
  StoreEditor();
  // The step text is built before the commit runs, so a renamed row appears in it under its old
  // name.
  CommitEdit(History, *Data, StepText(), PendingEdit(), this);
  // A changed name cell renames the row: it stays current under its new name.
  Working.RefreshCurrent();
  RowCommitted();
}

bool TTableEditorPage::HasPendingEdits() {
  if (!Working.Current()) return false;
  try {
    StoreEditor();
    return !PendingEdit().Empty();
  } catch (const std::exception&) {
    // Text that does not convert is still an unsaved edit, so it counts as pending.
    return true;
  }
}

void TTableEditorPage::ShowCurrentRow() {
  const bool current = Working.Current() != nullptr;
  Editor->setEnabled(current);
  if (!current) return;
  // ShowControls reads the working row, so the revert has to come first.
  Working.Revert();
  Editor->ShowControls();
}

bool TTableEditorPage::ShowsPlace(const tDataPlace& place) const {
  return Data && place.Table == TablePosition;
}

bool TTableEditorPage::ShowPlace(const tDataPlace& place) {
  if (!Data || place.Table != TablePosition) return false;
  const int row = Data->Table(TablePosition).RowIndexOf(place.Name);
  if (row < 0) return false;
  if (SelectRow(row)) {
    RevealCurrentRow();
    if (place.Column >= 0) Editor->FocusColumn(place.Column);
  }
  // True even when the user chose to stay on the old row; false means only that this page lacks
  // the place.
  return true;
}

bool TTableEditorPage::SelectRow(std::optional<int> position) {
  const std::optional<int> current = Working.CurrentPosition();
  if (position == current) return true;
  if (current) {
    // A failed conversion raises here, before SetCurrent, so the old row stays current.
    StoreEditor();
    if (!Working.Changed()) {
      // Nothing to ask about: what else is pending is kept as it is, and shown as accepted
      // edits are (the unit list shows a stored name).
      if (!PendingEdit().Empty()) CommitRow();
    } else {
      switch (Dialogs().AskYesNoCancel(Question, QStringLiteral("Запрос"))) {
      case TAnswer::Cancel:
        FocusCurrentItem();
        return false;
      case TAnswer::Yes:
        CommitRow();
        break;
      case TAnswer::No:
        break;
      }
    }
  }
  Working.SetCurrent(position);
  ShowCurrentRow();
  return true;
}

std::vector<int> TTableEditorPage::ChangedRows(const tKVDEdit& edit) const {
  std::vector<int> rows;
  for (const tKVDEdit::tRowChange& change : edit.Rows())
    if (change.Table == TablePosition) rows.push_back(change.Row);
  return rows;
}

void TTableEditorPage::ReshowCurrentRow() {
  Working.RefreshCurrent();
  ShowCurrentRow();
}

} // namespace vorkant
