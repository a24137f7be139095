#pragma once
// The main window: owns the one data set, hosts the three editor frames and offers every load,
// save and patch operation as an action.

#include "KVDStruc.h"

#include <QAction>
#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

class QTabWidget;

namespace vorkant {

class TProjectileTableEditor;
class TLocEditor;
class TUnitTableEditor;

class TfmMain : public QMainWindow {
  Q_OBJECT

public:
  // programFolder holds the settings file and the structure description; arguments are the
  // command-line arguments after the program name.
  TfmMain(std::filesystem::path programFolder, QStringList arguments);
  ~TfmMain() override;

  // Runs the start-up sequence; false when the application is to end.
  bool FormCreate();

  virtual void RefreshEditors();
  virtual void PostEditors();
  virtual void CancelEditors();

  void SetDataDir(const std::filesystem::path& folder) { DataDir = folder; }
  void SetSettingsFile(const std::filesystem::path& path) { SettingsFile = path; }
  void SetPatchFile(const std::filesystem::path& path);
  void OpenGameDir(const std::filesystem::path& folder);
  void OpenStandardDir(const std::filesystem::path& folder);

  tKVDStructureData* Data() const { return DataSet.get(); }
  const std::filesystem::path& GameDirectory() const { return GameDir; }
  const std::filesystem::path& StandardDirectory() const { return StandardDir; }
  const std::filesystem::path& PatchFilePath() const { return PatchFile; }
  QAction* Action(const QString& name) const;
  QTabWidget* Pages() const { return PageControl1; }

  QAction *actLoadData, *actLoadGameData, *actLoadStandardData, *actLoadPatch, *actApplyPatch,
      *actMakePatch, *actSavePatch, *actSavePatchAs, *actSaveData, *actSaveDataAs, *actSaveGameData,
      *actSaveStandardData, *actAbout, *actPost, *actCancel, *actFilter, *actMakeGamePatch;

  TUnitTableEditor* uteMain = nullptr;
  TProjectileTableEditor* pteMain = nullptr;
  TLocEditor* leMain = nullptr;

private:
  std::filesystem::path ProgramFolder;
  QStringList Arguments;
  std::unique_ptr<tKVDStructureData> DataSet;
  std::filesystem::path DataDir, GameDir, StandardDir, SettingsFile, PatchFile;
  QString PatchFilter;
  QTabWidget* PageControl1 = nullptr;

  void CreateActions();
  void CreateMenuAndToolBar();
  void CreatePages();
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

  // Drops pending edits, loads the folder and re-binds the frames.
  void LoadFolder(const std::filesystem::path& folder);
  // After a failed load or patch: the message, then the game folder again.
  void RecoverWithGameData(const QString& message);
  std::optional<std::filesystem::path> AskPatchFileToSave();
  // Each commits the pending edits, then saves; false once the failure was shown.
  bool SaveDataInto(const std::filesystem::path& folder);
  bool SavePatchInto(const std::filesystem::path& file, const std::filesystem::path& baseFolder);
  void ShowText(const QString& text);
};

// Turns a patch filter of the form "Description|*.kvt|Other|*.a;*.b" into Qt's form.
QString PatchFilterForQt(const QString& filter);

} // namespace vorkant
