// The main window's mass edit: offered on the pages of the unit and missile weapon tables, run in
// its own window, applied as one step.
#include "Dialogs.h"
#include "MainForm.h"
#include "MassEditForm.h"
#include "QtText.h"
#include "TableEditorPage.h"

#include <QTabWidget>

namespace vorkant {

TTableEditorPage* TfmMain::ShownTablePage() const {
  return dynamic_cast<TTableEditorPage*>(PageControl1->currentWidget());
}

void TfmMain::OfferMassEdit() {
  for (TEditorPage* page : EditorPages())
    if (auto* tablePage = dynamic_cast<TTableEditorPage*>(page))
      tablePage->AddListAction(actMassEdit);
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this] { actMassEdit->setEnabled(ShownTablePage() != nullptr); });
}

void TfmMain::actMassEditExecute() {
  TTableEditorPage* page = ShownTablePage();
  if (!page || !DataSet) return;
  PostEditors();
  TfmMassEdit form(this, *DataSet, page->Table(), page->ListedRows());
  if (!Dialogs().AskToAccept(form)) return;
  Edits.Commit(
      QStringLiteral("массовое изменение %1").arg(ToQt(DataSet->TableFileName(page->Table()))),
      form.Edit());
}

} // namespace vorkant
