// The main window's diagnosis: the data as edited checked on request (F7), a folder that failed
// to load diagnosed in full, and the place of a listed problem shown on its page.
#include "Codec.h"
#include "DiagnosisPanel.h"
#include "Dialogs.h"
#include "EditorPage.h"
#include "KVDDiagnosis.h"
#include "MainForm.h"

#include <QDir>
#include <QStatusBar>
#include <QTabWidget>

namespace vorkant {
namespace {

QString CountsText(const std::vector<tProblem>& problems) {
  return QStringLiteral("Проверка данных: ошибок %1, предупреждений %2")
      .arg(CountOf(problems, tSeverity::Error))
      .arg(CountOf(problems, tSeverity::Warning));
}

// The table or string file of the data set that a problem's file names, with its row and column.
std::optional<tDataPlace> DataPlaceOf(const tKVDStructureData& data,
                                      const std::filesystem::path& folder,
                                      const tProblemPlace& place) {
  tDataPlace found;
  found.Name = place.Row;
  found.Column = place.Column;
  for (int position = 0; position < 3; ++position)
    if (PathText(data.TableFilePath(folder, position)) == place.File) {
      found.Table = position;
      return found;
    }
  for (int i = 0; i < data.StringFileCount(); ++i)
    if (PathText(data.StringFilePath(folder, i)) == place.File) {
      found.StringFile = i;
      return found;
    }
  return std::nullopt;
}

} // namespace

void TfmMain::actCheckDataExecute() {
  PostEditors();
  ShowDiagnosis(DiagnoseLoadedData(*DataSet, LoadedFrom), LoadedFrom);
}

void TfmMain::ShowDiagnosis(const std::vector<tProblem>& problems,
                            const std::filesystem::path& folder) {
  statusBar()->showMessage(CountsText(problems));
  DiagnosisPanel->ShowProblems(problems, folder);
  DiagnosisPanel->show();
  DiagnosisPanel->raise();
}

void TfmMain::ShowProblemPlace(const tProblemPlace& place) {
  if (!DataSet || place.Row.empty()) return;
  if (const std::optional<tDataPlace> shown = DataPlaceOf(*DataSet, LoadedFrom, place))
    ShowPlace(*shown);
}

// Offered in the panel, not asked: the failure's message stays the last word of the load.
void TfmMain::OfferFolderDiagnosis(const std::filesystem::path& folder) {
  DiagnosisPanel->Offer(QStringLiteral("Показать все ошибки папки %1")
                            .arg(QDir::toNativeSeparators(QString::fromStdString(folder.string()))),
                        [this, folder] { RunGuarded([&] { DiagnoseFolder(folder); }); });
  DiagnosisPanel->show();
}

// The folder is read by a data set of its own: the one being edited stays as it is.
void TfmMain::DiagnoseFolder(const std::filesystem::path& folder) {
  tKVDStructureData folderData(StructureFile);
  tDiagnosisRequest request;
  request.DataFolder = folder;
  request.StartPositions = StartPosition;
  ShowDiagnosis(DiagnoseDataFolder(folderData, request), folder);
}

} // namespace vorkant
