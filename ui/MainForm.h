#pragma once
// The main window: owns the one data set, hosts the three editor frames and offers every load,
// save and patch operation as an action.

#include "EditHistory.h"
#include "KVDDiagnosis.h"
#include "KVDStruc.h"

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

class QLabel;

namespace vorkant {
class tDataFolderLock;
}
class QTabWidget;

namespace vorkant {

class TDiagnosisPanel;
struct tDataPlace;
class TEditorPage;
class TfmChanges;
struct TListedChange;
struct tDataChange;
class TProjectileTableEditor;
class TTableEditorPage;
class TLocEditor;
class TUnitTableEditor;

class TfmMain : public QMainWindow {
  Q_OBJECT

public:
  // programFolder is the program's own folder (where its files are: EditorFolders); arguments
  // are the command-line arguments after the program name.
  TfmMain(std::filesystem::path programFolder, QStringList arguments);
  ~TfmMain() override;

  // Runs the start-up sequence; false when the application is to end.
  bool FormCreate();

  virtual void RefreshEditors();
  virtual void PostEditors();
  virtual void CancelEditors();

  void SetDataDir(const std::filesystem::path& folder);
  void SetSettingsFile(const std::filesystem::path& path) { SettingsFile = path; }
  void SetPatchFile(const std::filesystem::path& path);
  // Where the window's layout is kept between runs; none keeps nothing.
  void SetWindowStateFile(const QString& file) { WindowStateFile = file; }
  void OpenGameDir(const std::filesystem::path& folder);
  void OpenStandardDir(const std::filesystem::path& folder);

  tKVDStructureData* Data() const { return DataSet.get(); }
  const std::filesystem::path& GameDirectory() const { return GameDir; }
  const std::filesystem::path& StandardDirectory() const { return StandardDir; }
  const std::filesystem::path& PatchFilePath() const { return PatchFile; }
  QAction* Action(const QString& name) const;
  QTabWidget* Pages() const { return PageControl1; }
  TEditHistory& History() { return Edits; }
  // Where the unsaved edits are kept against a crash: beside the settings file.
  std::filesystem::path RecoveryFile() const;

  QAction *actLoadData, *actLoadGameData, *actLoadStandardData, *actLoadPatch, *actApplyPatch,
      *actMakePatch, *actSavePatch, *actSavePatchAs, *actSaveData, *actSaveDataAs, *actSaveGameData,
      *actSaveStandardData, *actAbout, *actPost, *actCancel, *actFilter, *actMakeGamePatch,
      *actUndo, *actRedo, *actExit, *actShowChanges, *actCheckData, *actMassEdit, *actExportCsv,
      *actImportCsv;

  TUnitTableEditor* uteMain = nullptr;
  TProjectileTableEditor* pteMain = nullptr;
  TLocEditor* leMain = nullptr;
  TDiagnosisPanel* DiagnosisPanel = nullptr;

protected:
  // Asks before unsaved edits are dropped; stays open when the user cancels.
  void closeEvent(QCloseEvent* event) override;

private:
  std::filesystem::path ProgramFolder;
  QStringList Arguments;
  std::unique_ptr<tKVDStructureData> DataSet;
  std::filesystem::path DataDir, GameDir, StandardDir, SettingsFile, PatchFile;
  // The structure description and the start-position file (none when empty) of the settings.
  std::filesystem::path StructureFile;
  std::string StartPosition;
  // The folder the data was last loaded from (the base folder of a loaded patch).
  std::filesystem::path LoadedFrom;
  QLabel *lblLoaded = nullptr, *lblSaveFolder = nullptr;
  // The folder loaded, held so that no other editor or tool writes it meanwhile; none when
  // another program held it at the load and the user chose to go on.
  std::unique_ptr<tDataFolderLock> FolderLock;
  QString WindowStateFile;
  QString PatchFilter;
  QTabWidget* PageControl1 = nullptr;
  TEditHistory Edits;
  // The contents as last loaded, taken before the first step changes them: the base of the
  // recovery patch.
  std::optional<tKVDContents> LoadedContents;
  // Whether this run wrote the recovery patch; a file left by another run is not removed.
  bool RecoveryWritten = false;
  // The window of the changes against the base data; made when first asked for.
  TfmChanges* fmChanges = nullptr;

  void CreateActions();
  void CreateMenuAndToolBar();
  void CreatePages();
  void ConnectHistory();
  // The pages in the order the broadcasts walk them.
  std::vector<TEditorPage*> EditorPages() const;
  void UpdateCaption();
  void UpdateUndoActions();
  // Runs an action's handler: no failure leaves it, a conversion error is shown as the data
  // set words it.
  void RunAction(void (TfmMain::*handler)());
  void ShowFailure(const std::exception& failure);
  void FormDestroy();
  void WarnOfSettingsReadBadly(const tIniProfile& settings);
  bool StartPositionNameIsPlain(const std::string& name);

  void actLoadDataExecute();
  void actLoadGameDataExecute();
  void actLoadStandardDataExecute();
  void actLoadPatchExecute();
  void actApplyPatchExecute();
  void actMakePatchExecute();
  void actSavePatchExecute();
  void actSavePatchAsExecute();
  void actSaveDataExecute();
  void actSaveDataAsExecute();
  void actSaveGameDataExecute();
  void actSaveStandardDataExecute();
  void actAboutExecute();
  void actPostExecute();
  void actCancelExecute();
  void actFilterExecute();
  void actMakeGamePatchExecute();
  void actUndoExecute();
  void actRedoExecute();
  void actExitExecute();
  void actShowChangesExecute();
  // Commits the pending edits, then runs the window of a mass edit on the table of the page
  // shown; what it applies is one step.
  void actMassEditExecute();
  // The page shown, when it is a table's.
  TTableEditorPage* ShownTablePage() const;
  // The mass edit in the table pages' list menus, offered while such a page is shown.
  void OfferMassEdit();
  // Commits the pending edits and lists the problems of the data as edited in the panel.
  void actCheckDataExecute();
  // Lists the problems found in folder in the panel and shows it.
  void ShowDiagnosis(const std::vector<tProblem>& problems, const std::filesystem::path& folder);
  // Shows the place on its page; nothing when no page shows it.
  void ShowProblemPlace(const tProblemPlace& place);
  // After a folder failed to load: offers the full diagnosis of it in the panel.
  void OfferFolderDiagnosis(const std::filesystem::path& folder);
  void DiagnoseFolder(const std::filesystem::path& folder);
  // Writes every table as a CSV file into a folder the user chooses.
  void actExportCsvExecute();
  // Sets the cells a CSV file the user chooses changes, as one step; a refused file's problems
  // are listed in the diagnosis panel and the data stays as it was.
  void actImportCsvExecute();

  // After every load: the history and the recovery base belong to the data replaced.
  void DataLoaded(const std::filesystem::path& folder);
  void UpdateFolderLabels();
  // Before a load: when another program holds the folder, asks whether to go on all the same.
  bool MayOpenHeldFolder(const std::filesystem::path& folder);
  void HoldFolder(const std::filesystem::path& folder);
  // Shown in the status bar for a few seconds.
  void Confirm(const QString& text);
  // Whether a page holds edits typed but not yet accepted.
  bool HasPendingEdits() const;
  // When the data holds edits no save has written, or typed edits not yet accepted: asks
  // whether to save them as a patch first.
  // False when the user chose to stay (or the save failed).
  bool MaySetEditsAside();
  // Saves the patch as Ctrl+S does; false when cancelled or failed.
  bool SavePatch();
  void EditsSaved();
  // Applies a patch file to the data being edited as one step; with askFirst, what it would
  // change is shown first and the user may decline it.
  void ApplyPatchAsStep(const std::filesystem::path& file, const QString& step,
                        bool askFirst = false);
  // Applies a patch to the data set, then shows what it changed against base and asks whether
  // to keep it; raises TPatchDeclined (for the caller's AllOrNothing) when the user declines.
  void ApplyPatchAsked(const std::filesystem::path& file, const tKVDContents& base,
                       tPatchWarnings& skipped);
  // The changes as the window lists them: each with its page, and whether it replaces an edit
  // no save has written.
  std::vector<TListedChange> Listed(const std::vector<tDataChange>& changes) const;
  // Shows the place on the page that shows it, brought forward.
  void ShowPlace(const tDataPlace& place);
  void KeepLoadedContents();
  void WriteRecovery();
  void RemoveRecovery();
  // At start-up: a recovery patch left by a run that did not end cleanly is offered.
  void OfferRecovery();

  // Drops pending edits, loads the folder and re-binds the frames.
  void LoadFolder(const std::filesystem::path& folder);
  // The same for a load the user asked for: a failure is shown, beginning with the failure text
  // given, and the data stays as it was. False when it failed.
  bool LoadFolderAsked(const std::filesystem::path& folder, const QString& failure);
  std::optional<std::filesystem::path> AskPatchFileToSave();
  // Each commits the pending edits, then saves; false once the failure was shown.
  bool SaveDataInto(const std::filesystem::path& folder);
  bool SavePatchInto(const std::filesystem::path& file, const std::filesystem::path& baseFolder);
  void ShowText(const QString& text);
};

// Raised when the user declines a patch after seeing what it would change.
struct TPatchDeclined {};

// Turns a patch filter of the form "Description|*.kvt|Other|*.a;*.b" into Qt's form.
QString PatchFilterForQt(const QString& filter);

} // namespace vorkant
