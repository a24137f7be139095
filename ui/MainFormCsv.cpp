// The main window's spreadsheet round trip: the tables exported as CSV files, and a CSV file
// edited anywhere imported as one step of the history.
#include "Dialogs.h"
#include "KVDCsv.h"
#include "MainForm.h"
#include "QtText.h"

#include <QFileInfo>
#include <QStatusBar>

namespace vorkant {

void TfmMain::actExportCsvExecute() {
  auto folder = Dialogs().ChooseFolder(QStringLiteral("Папка для файлов CSV"), QString());
  if (!folder) return;
  PostEditors();
  ExportCsv(*DataSet, NativePath(*folder), {TableProjectiles, TableBuildings, TableUnits});
  Confirm(QStringLiteral("Таблицы записаны в CSV: %1").arg(*folder));
}

// Pending edits become a step first, as a patch applied does; the import is the next step.
void TfmMain::actImportCsvExecute() {
  auto file = Dialogs().OpenFile(QStringLiteral("Импорт из CSV"),
                                 QStringLiteral("Файлы CSV (*.csv)"), QStringLiteral("csv"));
  if (!file) return;
  PostEditors();
  KeepLoadedContents();
  CancelEditors();
  tKVDContents before;
  int changed = 0;
  try {
    changed = ImportCsv(*DataSet, {NativePath(*file)}, &before);
  } catch (const ECsvImportRefused& refused) {
    RefreshEditors();
    ShowDiagnosis(refused.Problems(), NativePath(*file).parent_path());
    statusBar()->showMessage(
        QStringLiteral("Импорт из CSV отклонён, ошибок: %1; редактируемые данные не изменились")
            .arg(refused.Problems().size()));
    return;
  }
  RefreshEditors();
  Edits.Record(QStringLiteral("импорт из CSV «%1»").arg(QFileInfo(*file).fileName()),
               tKVDEdit::Between(before, *DataSet));
  Confirm(QStringLiteral("Импортировано из CSV: %1, изменено ячеек: %2").arg(*file).arg(changed));
}

} // namespace vorkant
