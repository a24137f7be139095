// The main window's history of steps: undo and redo, the question asked before unsaved steps
// could be lost, and the recovery patch that keeps them against a crash.
#include "Dialogs.h"
#include "EditorPage.h"
#include "MainForm.h"
#include "WindowState.h"

#include <QCloseEvent>
#include <QStatusBar>
#include <QTabWidget>

namespace vorkant {

void TfmMain::ConnectHistory() {
  for (TEditorPage* page : EditorPages()) page->SetHistory(&Edits);
  connect(&Edits, &TEditHistory::AboutToCommit, this, [this] { KeepLoadedContents(); });
  // The page that made a step shows it already; the others may show what it changed.
  connect(&Edits, &TEditHistory::Committed, this,
          [this](const tKVDEdit& edit, const TEditorPage* origin) {
            for (TEditorPage* page : EditorPages())
              if (page != origin) page->ShowEdit(edit, false);
          });
  // Undone or redone, the change is shown where it is, on the first page it touched.
  connect(&Edits, &TEditHistory::Replayed, this, [this](const tKVDEdit& edit) {
    QWidget* shown = nullptr;
    for (TEditorPage* page : EditorPages())
      if (page->ShowEdit(edit, true) && !shown) shown = dynamic_cast<QWidget*>(page);
    if (shown) PageControl1->setCurrentWidget(shown);
  });
  QUndoStack& steps = Edits.Stack();
  connect(&steps, &QUndoStack::indexChanged, this, [this] {
    UpdateCaption();
    UpdateUndoActions();
    WriteRecovery();
  });
  // A save makes the data clean without a step: nothing is left to recover. A step's own change
  // of the index has written the recovery patch already.
  connect(&steps, &QUndoStack::cleanChanged, this, [this](bool clean) {
    UpdateCaption();
    if (clean && RecoveryWritten) RemoveRecovery();
  });
  UpdateUndoActions();
}

void TfmMain::UpdateUndoActions() {
  const QUndoStack& steps = Edits.Stack();
  auto name = [](const QString& verb, const QString& step) {
    return step.isEmpty() ? verb : verb + QStringLiteral(" ") + step;
  };
  actUndo->setText(name(QStringLiteral("Отменить"), steps.undoText()));
  actRedo->setText(name(QStringLiteral("Повторить"), steps.redoText()));
  actUndo->setEnabled(steps.canUndo());
  actRedo->setEnabled(steps.canRedo());
}

// Pending edits become a step first, so that nothing typed is lost; undoing right after takes
// them back.
void TfmMain::actUndoExecute() {
  PostEditors();
  Edits.Stack().undo();
}

void TfmMain::actRedoExecute() {
  PostEditors();
  Edits.Stack().redo();
}

void TfmMain::EditsSaved() {
  Edits.Stack().setClean();
}

bool TfmMain::MaySetEditsAside() {
  if (Edits.Stack().isClean() && !HasPendingEdits()) return true;
  switch (Dialogs().AskYesNoCancel(QStringLiteral("Сохранить изменения в патч?"),
                                   QStringLiteral("Запрос"))) {
  case TAnswer::Yes:
    return SavePatch();
  case TAnswer::No:
    RemoveRecovery();
    return true;
  case TAnswer::Cancel:
    break;
  }
  return false;
}

bool TfmMain::HasPendingEdits() const {
  for (TEditorPage* page : EditorPages())
    if (page->HasPendingEdits()) return true;
  return false;
}

void TfmMain::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  RunGuarded([&] {
    try {
      mayClose = MaySetEditsAside();
    } catch (const EKVDTableError& e) {
      ShowFailure(e);
    }
  });
  if (!mayClose) return event->ignore();
  if (!WindowStateFile.isEmpty()) SaveWindowState(*this, WindowStateFile);
  event->accept();
}

// ---- recovery after a crash ------------------------------------------------------------------

std::filesystem::path TfmMain::RecoveryFile() const {
  std::filesystem::path file = SettingsFile;
  return file.replace_filename(SettingsFile.stem().string() + ".recovery.kvt");
}

void TfmMain::KeepLoadedContents() {
  if (!LoadedContents && DataSet) LoadedContents = DataSet->CopyContents();
}

// After every step: the unsaved edits as a patch against the data as loaded, replaced whole.
void TfmMain::WriteRecovery() {
  if (Edits.Stack().isClean() || !LoadedContents || !DataSet) {
    if (RecoveryWritten) RemoveRecovery();
    return;
  }
  try {
    tIniProfile patch(RecoveryFile(), tIniProfile::tStartEmpty{});
    DataSet->MakePatch(*LoadedContents, patch);
    patch.Flush();
    RecoveryWritten = true;
  } catch (const std::exception& e) {
    statusBar()->showMessage(QStringLiteral("Не удалось сохранить изменения для восстановления: ") +
                             FailureText(e));
  }
}

void TfmMain::RemoveRecovery() {
  std::error_code ec;
  std::filesystem::remove(RecoveryFile(), ec);
  RecoveryWritten = false;
}

} // namespace vorkant
