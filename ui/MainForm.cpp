/*
 * Builds the main window and moves one data set between game folders, patch files and the three
 * editor pages. The constructor makes only widgets; FormCreate then reads the settings, creates
 * the data set and loads the folders, and a false from it means the program cannot start. Menu
 * actions run through RunAction, which turns exceptions into messages. A load drops pending page
 * edits, replaces the data, resets the history and remembered paths, and binds the pages again,
 * while a save commits pending page edits first. On closing, the pages and the history let go of
 * the data set before it is freed.
 */
#include "MainForm.h"

#include "ChangesForm.h"
#include "CheckListBox.h"
#include "Codec.h"
#include "DataFolderLock.h"
#include "DataPaths.h"
#include "DiagnosisPanel.h"
#include "Dialogs.h"
#include "EditorFolders.h"
#include "EditorPage.h"
#include "IniProfile.h"
#include "LocEditFrame.h"
#include "PTEFrame.h"
#include "ProgramFolders.h"
#include "QtText.h"
#include "UTEFrame.h"
#include "WindowState.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <fmt/format.h>

namespace vorkant {
namespace {

// The fixed part of the window title; UpdateCaption works on a copy, so the star and the patch
// path never pile up here.
const QString Caption =
    QStringLiteral("Vorkant version ") + QString::fromUtf8(ProgramVersionWithBuild());
const QString GameDataWillLoad = QStringLiteral("Будут загружены текущие настройки игры");
const QString DataKept = QStringLiteral("Редактируемые данные не изменились");
const QString WrongFolder = QStringLiteral("Неверный каталог или ошибка чтения данных игры");
// How long the status bar confirms a load or a save.
constexpr int ConfirmationMillis = 5000;
const QString SettingsFolderTitle = QStringLiteral("Каталог с настройками игры");
const QString PatchFailed = QStringLiteral("Ошибка генерации или записи патча");
const QString DataSaveFailed = QStringLiteral("Ошибка записи настроек игры");
const QString PatchFileFailed = QStringLiteral("Ошибка в файле патча");
const QString SettingsDamaged = QStringLiteral("Отсутствует или поврежден файл настройки");
const QString SettingsReadBadly =
    QStringLiteral("Файл настроек прочитан с ошибками, недостающие значения взяты по умолчанию");
// Used when the settings name no game folder. It is only a first try: if it does not load,
// FormCreate asks the user for another.
const char* const DefaultGameFolder = "C:\\Program files\\Brennmark\\Altgard - Brennmark";

QString PathForUser(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// Settings values are Windows-1251 text; folders are native paths.
std::filesystem::path SettingPath(const std::string& win1251) {
  return std::filesystem::path(Win1251ToUtf8(win1251));
}

// Puts CRLF between the items and none after the last. An item may itself hold several lines, as
// the text from WarningsText does.
QString Lines(std::initializer_list<QString> lines) {
  QStringList list(lines);
  return list.join(QStringLiteral("\r\n"));
}

// The fixed message of a failure, with the failure's own text below it for the details.
QString WithReason(const QString& message, const std::exception& failure) {
  return message + QStringLiteral("\r\n\r\n") + FailureText(failure);
}

// The warnings of a patch, one a line; a long list is cut, saying how many more there are.
QString WarningsText(const tPatchWarnings& warnings) {
  // With 23 warnings the text has 21 lines: the first 20 and a last one saying that 3 more remain.
  // With exactly 20 there is no such last line.
  constexpr size_t Shown = 20;
  QStringList lines;
  for (size_t i = 0; i < warnings.size() && i < Shown; ++i) lines << ToQt(warnings[i]);
  if (warnings.size() > Shown)
    lines << QStringLiteral("… и ещё %1").arg(static_cast<qulonglong>(warnings.size() - Shown));
  return lines.join(QStringLiteral("\r\n"));
}

// The rows, strings and sub-lists a patch file changes: its keys, the description aside.
int ChangeCount(const std::filesystem::path& patchFile) {
  // Reads the patch back from disk, so it must be called after the file is written. Sections of 3
  // and 2 lines beside a description give 5. The sum relies on ReadSectionLines replacing the
  // contents of the list at each call, not adding to them.
  const tIniProfile patch(patchFile);
  tStringList lines;
  int count = 0;
  for (const std::string& section : patch.SectionNames()) {
    if (section == "Description") continue;
    patch.ReadSectionLines(section, lines);
    count += lines.Count();
  }
  return count;
}

// What a patch cannot carry is named before it is written; Yes writes it without that.
bool MayLeaveOut(const tPatchWarnings& warnings) {
  // SavePatchInto hands this to SavePatch as the question to ask. No and Cancel both count as a
  // refusal; the save then returns false and shows no failure message.
  return Dialogs().AskYesNoCancel(
             Lines({QStringLiteral("Патч не сможет передать:"), WarningsText(warnings),
                    QStringLiteral("Сохранить патч без этого?")}),
             QStringLiteral("Запрос")) == TAnswer::Yes;
}

// What a patch named that the data lacks was skipped: the user learns what.
void ShowSkipped(const tPatchWarnings& warnings) {
  if (warnings.empty()) return;
  Dialogs().ShowInformation(
      Lines({QStringLiteral("Патч применён, но часть его пропущена:"), WarningsText(warnings)}));
}

} // namespace

// Turns name|patterns pairs into Qt's form: "A|*.x;*.y|B|*.z" becomes "A (*.x *.y);;B (*.z)". A
// last part without a partner is ignored, and an empty filter gives an empty result.
QString PatchFilterForQt(const QString& filter) {
  QStringList parts = filter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Both values go into one arg call: a name that itself contains %2 is then not filled in by
    // the second replacement.
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters.join(QStringLiteral(";;"));
}

TfmMain::TfmMain(std::filesystem::path programFolder, QStringList arguments)
    : ProgramFolder(std::move(programFolder)), Arguments(std::move(arguments)) {
  // Wide enough that the units page shows every filter tab, whole check-list items and the
  // whole list with its ratings beside the editor.
  resize(1240, 760);
  // The actions come first because the menus and the tool bar are built from the pointers that
  // CreateActions fills.
  CreateActions();
  CreateMenuAndToolBar();
  CreatePages();
  OfferMassEdit();
  ConnectHistory();
  auto* notice = new QLabel(QStringLiteral("Vorkant"), this);
  notice->setMinimumWidth(50);
  statusBar()->addWidget(notice);
  statusBar()->setObjectName("sbMain");
  // Permanent: a confirmation shown for a while does not hide them.
  lblLoaded = new QLabel(this);
  lblLoaded->setObjectName("lblLoaded");
  lblSaveFolder = new QLabel(this);
  lblSaveFolder->setObjectName("lblSaveFolder");
  statusBar()->addPermanentWidget(lblLoaded);
  statusBar()->addPermanentWidget(lblSaveFolder);
}

// The child widgets are deleted by the base class only after this body and after the members are
// gone. The pages must therefore let go of the data set here, while both still exist.
TfmMain::~TfmMain() {
  FormDestroy();
}

// Finds an action by the object name given in CreateActions, or returns null when no action bears
// that name.
QAction* TfmMain::Action(const QString& name) const {
  return findChild<QAction*>(name);
}

void TfmMain::CreateActions() {
  // One row per action. Field is the member that receives the new action and Handler the method it
  // runs; a new action needs a row here and, to be seen, a place in the menus or the tool bar.
  struct Definition {
    QAction** Field;
    const char* Name;
    QString Caption, Hint;
    QKeySequence Shortcut;
    QStyle::StandardPixmap Icon;
    void (TfmMain::*Handler)();
  };
  // An empty key sequence: the action gets no shortcut.
  const QKeySequence none;
  const Definition definitions[] = {
      {&actLoadData, "actLoadData", "Загрузить настройки...",
       "Загрузить данные игры из произвольной папки", QKeySequence("Ctrl+O"),
       QStyle::SP_DirOpenIcon, &TfmMain::actLoadDataExecute},
      {&actLoadGameData, "actLoadGameData", "Загрузить текущие игровые настройки",
       "Загрузить текущие игровые данные", QKeySequence("Ctrl+Alt+G"), QStyle::SP_ComputerIcon,
       &TfmMain::actLoadGameDataExecute},
      {&actLoadStandardData, "actLoadStandardData", "Загрузить стандартные настройки",
       "Загрузить базовые данные", none, QStyle::SP_DriveHDIcon,
       &TfmMain::actLoadStandardDataExecute},
      {&actLoadPatch, "actLoadPatch", "Загрузить патч...",
       "Загрузить патч, применив его к базовым данным", QKeySequence("Ctrl+L"),
       QStyle::SP_FileDialogStart, &TfmMain::actLoadPatchExecute},
      {&actApplyPatch, "actApplyPatch", "Применить патч...",
       "Применить патч к текущим редактируемым данным", QKeySequence("Ctrl+A"),
       QStyle::SP_ArrowForward, &TfmMain::actApplyPatchExecute},
      {&actMakePatch, "actMakePatch", "Создать патч...",
       "Создать патч по текущим редактируемым данным и данным из произвольной папки",
       QKeySequence("Ctrl+M"), QStyle::SP_FileDialogNewFolder, &TfmMain::actMakePatchExecute},
      {&actSavePatch, "actSavePatch", "Сохранить патч",
       "Сохранить патч (генерируется патч от базовых данных к текущим редактируемым)",
       QKeySequence("Ctrl+S"), QStyle::SP_DialogSaveButton, &TfmMain::actSavePatchExecute},
      {&actSavePatchAs, "actSavePatchAs", "Сохранить патч как...",
       "Сохранить патч в произвольный файл", QKeySequence("Ctrl+Alt+S"),
       QStyle::SP_FileDialogDetailedView, &TfmMain::actSavePatchAsExecute},
      {&actSaveData, "actSaveData", "Сохранить настройки", "Сохранить редактируемые данные",
       QKeySequence("Ctrl+D"), QStyle::SP_DialogApplyButton, &TfmMain::actSaveDataExecute},
      {&actSaveDataAs, "actSaveDataAs", "Сохранить настройки как...",
       "Сохранить данные в произвольную папку", QKeySequence("Ctrl+Alt+D"), QStyle::SP_DirIcon,
       &TfmMain::actSaveDataAsExecute},
      {&actSaveGameData, "actSaveGameData", "Сохранить как текущие игровые настройки",
       "Устанвить данные как текущие настройки игры", QKeySequence("Ctrl+G"),
       QStyle::SP_DesktopIcon, &TfmMain::actSaveGameDataExecute},
      {&actSaveStandardData, "actSaveStandardData", "Сохранить как стандартные настройки",
       "Сохранить текущие редактируемые данные как базовые", none, QStyle::SP_DriveFDIcon,
       &TfmMain::actSaveStandardDataExecute},
      {&actAbout, "actAbout", "О программе...", "", none, QStyle::SP_MessageBoxInformation,
       &TfmMain::actAboutExecute},
      {&actPost, "actPost", "Принять изменения", "Принять последние изменения в параметрах",
       QKeySequence("F2"), QStyle::SP_DialogOkButton, &TfmMain::actPostExecute},
      {&actCancel, "actCancel", "Отменить изменения", "Отменить последние изменения в параметрах",
       QKeySequence("Ctrl+F2"), QStyle::SP_DialogCancelButton, &TfmMain::actCancelExecute},
      {&actFilter, "actFilter", "actFilter", "", none, QStyle::SP_FileDialogContentsView,
       &TfmMain::actFilterExecute},
      {&actMakeGamePatch, "actMakeGamePatch", "Создать патч обновления...", "",
       QKeySequence("Ctrl+Alt+M"), QStyle::SP_BrowserReload, &TfmMain::actMakeGamePatchExecute},
      {&actUndo, "actUndo", "Отменить", "", QKeySequence("Ctrl+Z"), QStyle::SP_ArrowBack,
       &TfmMain::actUndoExecute},
      {&actRedo, "actRedo", "Повторить", "", QKeySequence("Ctrl+Y"), QStyle::SP_ArrowForward,
       &TfmMain::actRedoExecute},
      {&actExit, "actExit", "Выход", "Закрыть редактор", QKeySequence("Ctrl+Q"),
       QStyle::SP_DialogCloseButton, &TfmMain::actExitExecute},
      {&actShowChanges, "actShowChanges", "Показать изменения...",
       "Показать изменения текущих данных относительно базовых", none,
       QStyle::SP_FileDialogInfoView, &TfmMain::actShowChangesExecute},
      {&actCheckData, "actCheckData", "Проверить данные",
       "Найти все ошибки и предупреждения в редактируемых данных", QKeySequence("F7"),
       QStyle::SP_MessageBoxWarning, &TfmMain::actCheckDataExecute},
      {&actMassEdit, "actMassEdit", "Массовое изменение...",
       "Изменить поле во многих строках таблицы по правилу", none, QStyle::SP_FileDialogListView,
       &TfmMain::actMassEditExecute},
      {&actExportCsv, "actExportCsv", "Экспорт в CSV...",
       "Записать таблицы в файлы CSV для электронной таблицы", none, QStyle::SP_DialogSaveButton,
       &TfmMain::actExportCsvExecute},
      {&actImportCsv, "actImportCsv", "Импорт из CSV...",
       "Принять значения, изменённые в файле CSV таблицы", none, QStyle::SP_DialogOpenButton,
       &TfmMain::actImportCsvExecute},
  };
  for (const Definition& d : definitions) {
    auto* action = new QAction(style()->standardIcon(d.Icon), d.Caption, this);
    action->setObjectName(d.Name);
    // An action without a hint shows its caption as the tool tip, while its status tip stays
    // empty.
    action->setToolTip(d.Hint.isEmpty() ? d.Caption : d.Hint);
    action->setStatusTip(d.Hint);
    action->setShortcut(d.Shortcut);
    // Copied out of the row because the lambda outlives the definitions table, which is gone when
    // this method returns.
    auto handler = d.Handler;
    connect(action, &QAction::triggered, this, [this, handler] { RunAction(handler); });
    *d.Field = action;
  }
  actAbout->setIcon({}); // on the menu bar with its caption
  // The icon theme's own undo picture is preferred; where the theme has none, the standard icon
  // set from the table stays.
  actUndo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), actUndo->icon()));
  actRedo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo"), actRedo->icon()));
  // setShortcuts replaces the shortcut given in the table, so Ctrl+Y has to be named again beside
  // the second one.
  actRedo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  // Only its shortcut reaches it: it must belong to the window to fire.
  addAction(actMakeGamePatch);
}

void TfmMain::CreateMenuAndToolBar() {
  // Alt with the underlined letter opens a menu.
  QMenu* settings = menuBar()->addMenu(QStringLiteral("&Настройки"));
  settings->addActions({actSaveData, actLoadGameData, actLoadStandardData, actLoadData,
                        actSaveGameData, actSaveStandardData, actSaveDataAs, actCheckData});
  settings->addSeparator();
  settings->addActions({actExportCsv, actImportCsv});
  settings->addSeparator();
  settings->addAction(actExit);
  QMenu* patches = menuBar()->addMenu(QStringLiteral("&Патчи"));
  patches->addActions({actLoadPatch, actApplyPatch, actSavePatch, actSavePatchAs, actMakePatch});
  patches->addSeparator();
  patches->addAction(actShowChanges);
  QMenu* edits = menuBar()->addMenu(QStringLiteral("П&равка"));
  edits->setObjectName("mnEdit");
  edits->addActions({actUndo, actRedo});
  edits->addSeparator();
  edits->addAction(actMassEdit);
  menuBar()->addAction(actAbout);
  menuBar()->setObjectName("mmMain");

  QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
  bar->setObjectName("ToolBar1");
  const QList<QList<QAction*>> groups = {{actLoadData, actSaveData, actSaveDataAs},
                                         {actLoadGameData, actSaveGameData},
                                         {actLoadStandardData, actSaveStandardData},
                                         {actLoadPatch, actSavePatch, actSavePatchAs},
                                         {actApplyPatch, actMakePatch},
                                         {actPost, actCancel},
                                         {actUndo, actRedo},
                                         {actFilter}};
  for (const auto& group : groups) {
    // Puts a separator before each group but the first, which is recognised by its first action.
    // If another group is moved to the front, this test must change with it.
    if (group.front() != actLoadData) bar->addSeparator();
    bar->addActions(group);
  }
}

void TfmMain::CreatePages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  uteMain = new TUnitTableEditor;
  // Neither the data set nor the base folder is set yet at this point. The lambda holds only the
  // window and looks both up when the units page calls it, so it also follows later changes of the
  // folder.
  uteMain->SetBaseReader([this] { return DataSet->ReadFolderAside(StandardDir); });
  pteMain = new TProjectileTableEditor;
  leMain = new TLocEditor;
  PageControl1->addTab(uteMain, QStringLiteral("Юниты"));
  PageControl1->addTab(pteMain, QStringLiteral("Метательное оружие"));
  PageControl1->addTab(leMain, QStringLiteral("Локализация"));
  PageControl1->setCurrentIndex(0);
  setCentralWidget(PageControl1);
  DiagnosisPanel = new TDiagnosisPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, DiagnosisPanel);
  DiagnosisPanel->hide();
  // Once the clicks are handled: the list's own handling of them would take the focus back.
  connect(DiagnosisPanel, &TDiagnosisPanel::PlaceChosen, this, [this](const tProblemPlace& place) {
    // The place is captured by value, since the signal's reference may be gone when the timer
    // fires. RunGuarded is needed here because this call does not pass through RunAction.
    QTimer::singleShot(0, this, [this, place] { RunGuarded([&] { ShowProblemPlace(place); }); });
  });
}

std::vector<TEditorPage*> TfmMain::EditorPages() const {
  // The order in which the pages are bound, committed, cancelled and detached; it is not the order
  // of the tabs. The pages must have been created before the first call.
  return {pteMain, uteMain, leMain};
}

void TfmMain::ShowPlace(const tDataPlace& place) {
  for (TEditorPage* page : EditorPages())
    if (page->ShowsPlace(place)) {
      // The page interface is not a widget itself; each page class inherits from both, so the cast
      // crosses over to the widget side. The tab is brought to the front before the page selects
      // the place. If no page shows the place, nothing happens.
      PageControl1->setCurrentWidget(dynamic_cast<QWidget*>(page));
      page->ShowPlace(place);
      activateWindow();
      return;
    }
}

void TfmMain::RunAction(void (TfmMain::*handler)()) {
  // Table errors are caught inside, where the data set can word them; every other exception goes
  // on to RunGuarded.
  RunGuarded([&] {
    try {
      (this->*handler)();
    } catch (const EKVDTableError& e) {
      ShowFailure(e);
    }
  });
}

void TfmMain::ShowFailure(const std::exception& failure) {
  // Only the data set can word a table error, and it does not exist until FormCreate has made it.
  // Without it, or for another kind of failure, the exception's own text is shown.
  const auto* conversion = dynamic_cast<const EKVDTableError*>(&failure);
  ShowText(conversion && DataSet ? ToQt(DataSet->ConversionMessage(*conversion))
                                 : FailureText(failure));
}

void TfmMain::RefreshEditors() {
  // Needs an existing data set. It has to follow every replacement of the data, because the pages
  // show what they were last bound to.
  for (TEditorPage* page : EditorPages()) page->BindData(*DataSet);
}

void TfmMain::PostEditors() {
  // May throw when a page holds text that cannot be stored; the pages later in the order are then
  // not committed, and the caller's save does not begin.
  for (TEditorPage* page : EditorPages()) page->CommitPending();
}

void TfmMain::CancelEditors() {
  for (TEditorPage* page : EditorPages()) page->DropPending();
}

void TfmMain::SetPatchFile(const std::filesystem::path& path) {
  // An empty path means that no patch file is remembered, so the next save of a patch asks for a
  // name.
  PatchFile = path;
  UpdateCaption();
}

void TfmMain::SetDataDir(const std::filesystem::path& folder) {
  // An empty folder means that the next Ctrl+D asks where to write.
  DataDir = folder;
  UpdateFolderLabels();
}

// The status bar names the folder the data came from and the folder Ctrl+D writes.
void TfmMain::UpdateFolderLabels() {
  lblLoaded->setText(
      LoadedFrom.empty() ? QString() : QStringLiteral("Данные: %1").arg(PathForUser(LoadedFrom)));
  lblSaveFolder->setText(DataDir.empty() ? QStringLiteral("Ctrl+D: папка будет запрошена")
                                         : QStringLiteral("Ctrl+D: %1").arg(PathForUser(DataDir)));
}

void TfmMain::Confirm(const QString& text) {
  statusBar()->showMessage(text, ConfirmationMillis);
}

// A "*" before the caption while the data holds edits that nothing has written.
void TfmMain::UpdateCaption() {
  QString caption = Caption;
  if (!PatchFile.empty())
    caption += QStringLiteral(" - ") + QString::fromStdString(PatchFile.string());
  setWindowTitle(Edits.Stack().isClean() ? caption : QStringLiteral("*") + caption);
}

void TfmMain::ShowText(const QString& text) {
  Dialogs().ShowMessage(text);
}

bool TfmMain::FormCreate() {
  UpdateCaption();
  QLocale::setDefault(QLocale::c()); // numbers are read and written with "."
  const tEditorFolders folders = EditorFolders(ProgramFolder);
  // Without an argument the default settings file is used; with the argument "test" it is test.ini
  // in the same folder. FormDestroy writes the game folder back into whichever file was chosen
  // here.
  SetSettingsFile(folders.Settings / (Arguments.isEmpty()
                                          ? std::string("Vorkant.INI")
                                          : Arguments.front().toStdString() + ".ini"));
  tIniProfile settings(SettingsFile);
  // The setting is normally a name inside the structure folder; an absolute path in it replaces
  // that folder, as joining paths works in the standard library.
  StructureFile =
      folders.Structure / SettingPath(settings.ReadValue("Options", "Struc", StructureFileName));
  try {
    DataSet = std::make_unique<tKVDStructureData>(StructureFile);
  } catch (const std::exception& e) {
    ShowText(WithReason(SettingsDamaged, e));
    return false;
  }
  WarnOfSettingsReadBadly(settings);
  try {
    std::filesystem::path game =
        SettingPath(settings.ReadValue("Directories", "Game", DefaultGameFolder));
    std::string startpos = settings.ReadValue("Options", "Startpos", "");
    StartPosition = startpos;
    if (!StartPositionNameIsPlain(startpos)) return false;
    // The built-in filter is converted to Windows-1251 so that ToQt gets the same encoding whether
    // the text comes from the file or from the default.
    PatchFilter = PatchFilterForQt(ToQt(
        settings.ReadValue("Options", "PatchFilter", Utf8ToWin1251("Файлы патчей KVD|*.kvt"))));
    // OpenGameDir sets GameDir only after a successful load, so a folder that fails leaves it
    // empty and the user is asked again. Cancelling the folder dialog, or declining to open a
    // folder held by another program, ends the start.
    while (GameDir.empty()) {
      try {
        // The start position lies inside the game folder, so it is scanned again for each folder
        // tried, before that folder is loaded.
        if (!startpos.empty())
          DataSet->ScanStartPositions(DataSet->StartPositionPath(game, startpos));
        if (!MayOpenHeldFolder(game)) return false;
        OpenGameDir(game);
        break;
      } catch (const EKVDTableError& e) {
        ShowText(ToQt(DataSet->ConversionMessage(e)));
      } catch (const std::exception&) {
        ShowText(QStringLiteral("Не найден каталог игры"));
      }
      auto chosen = Dialogs().ChooseFolder(QStringLiteral("Укажите каталог игры Altgard Brennmark"),
                                           QString::fromStdString(game.string()));
      if (!chosen) return false;
      game = NativePath(*chosen);
    }
    // Must come after the game folder is known: if the base data cannot be loaded, OpenStandardDir
    // makes it from the game data.
    OpenStandardDir(AppendFolderValue(folders.Standard,
                                      settings.ReadValue("Directories", "Standard", "Standard")));
    // Opening the base folder has replaced the game data in memory. Loading the game folder again
    // makes it the data being edited, and sets the history, the folder hold and the status bar to
    // match.
    LoadFolder(GameDir);
  } catch (const std::exception& e) {
    ShowText(FailureText(e)); // the program ends: the user must learn why
    return false;
  }
  CheckListBox& classes = uteMain->ClassFilter();
  // The item for all classes is the last one in the list, hence Count() - 1.
  classes.SetChecked(classes.Count() - 1, true); // "Все", all classes
  RefreshEditors();
  if (!WindowStateFile.isEmpty()) RestoreWindowState(*this, WindowStateFile);
  // Comes last because a recovered patch is applied on top of the loaded game data as a step of
  // the history, and needs the data and the pages in place.
  OfferRecovery();
  return true;
}

// The profile reader never fails: what it could not read takes its default, so the user is told
// which file to mend. A settings file that is not there is the normal first start.
void TfmMain::WarnOfSettingsReadBadly(const tIniProfile& settings) {
  // A read error takes the place of a layout problem, but only if the file exists. The error code
  // keeps the existence test from throwing.
  std::error_code ec;
  std::string problem = settings.LayoutProblem();
  if (!settings.ReadError().empty() && std::filesystem::exists(SettingsFile, ec))
    problem = settings.ReadError();
  if (problem.empty()) return;
  ShowText(SettingsReadBadly + QStringLiteral("\r\n\r\n") +
           QString::fromStdString(SettingsFile.string()) + QStringLiteral(": ") + ToQt(problem));
}

// A start-position name with a path in it could reach outside the game folder: refused, and
// every chosen game folder would be refused for it, so the program ends naming the setting.
bool TfmMain::StartPositionNameIsPlain(const std::string& name) {
  try {
    // Called only for its check: a name that is not plain makes it throw. The message is then
    // rebuilt to name the settings file, the section and the key along with the reason.
    PlainFileName(name);
    return true;
  } catch (const EConvertError& e) {
    ShowText(
        WithReason(SettingsDamaged, EConvertError(fmt::format("{}, [Options] Startpos: {}",
                                                              PathText(SettingsFile), e.what()))));
    return false;
  }
}

void TfmMain::FormDestroy() {
  // GameDir is empty when the start ended before a game folder was loaded; the folder remembered
  // in the settings is then left alone.
  if (!GameDir.empty() && !SettingsFile.empty()) {
    try {
      tIniProfile settings(SettingsFile);
      std::string game = GameDir.string();
      try {
        // The reverse of the conversion in SettingPath, so that the next start reads back the same
        // folder.
        game = Utf8ToWin1251(game);
      } catch (const EConvertError&) {
        // A folder name outside Windows-1251 is kept as the system spells it.
      }
      settings.WriteValue("Directories", "Game", game);
      settings.Flush();
    } catch (const std::exception&) {
      // Closing goes on; the next start asks for the folder again.
    }
  }
  // No frame may look at the data while it goes away.
  for (TEditorPage* page : EditorPages()) page->Detach();
  // The history was given a plain pointer to the data set in DataLoaded, so it is unbound before
  // the data set is freed.
  Edits.Bind(nullptr);
  DataSet.reset();
}

void TfmMain::OpenGameDir(const std::filesystem::path& folder) {
  // A failed load throws past the next line, so GameDir never names a folder that did not load.
  // The loop in FormCreate depends on this.
  LoadFolder(folder);
  GameDir = folder;
}

void TfmMain::OpenStandardDir(const std::filesystem::path& folder) {
  try {
    LoadFolder(folder);
  } catch (const std::exception&) {
    ShowText(Lines({QStringLiteral("Базовые настройки не найдены"), GameDataWillLoad}));
    // Without base data, the game's current data is loaded and saved as the base. A failure here
    // is not caught: it reaches FormCreate, which reports it and ends the start.
    DataSet->LoadDirectory(GameDir);
    DataSet->SaveDirectory(folder);
    RefreshEditors();
  }
  StandardDir = folder;
}

void TfmMain::LoadFolder(const std::filesystem::path& folder) {
  // Pending page edits belong to the old data and are dropped before it goes. DataLoaded runs only
  // when the load has succeeded, so after a failure the history, the folder hold and the
  // remembered paths still describe the data loaded before.
  CancelEditors();
  DataSet->LoadDirectory(folder);
  DataLoaded(folder);
  RefreshEditors();
}

bool TfmMain::MayOpenHeldFolder(const std::filesystem::path& folder) {
  // Asks only if another process holds the folder. No and Cancel both mean that the folder is not
  // opened.
  if (!tDataFolderLock::HeldByAnotherProcess(folder)) return true;
  return Dialogs().AskYesNoCancel(
             Lines({QStringLiteral("Папка %1 открыта в другом редакторе или программе.")
                        .arg(PathForUser(folder)),
                    QStringLiteral("Сохранения одной программы перезапишут сохранения другой. "
                                   "Продолжить?")}),
             QStringLiteral("Запрос")) == TAnswer::Yes;
}

// A folder another program holds is not waited for: the user chose to go on without the hold.
void TfmMain::HoldFolder(const std::filesystem::path& folder) {
  // The old hold is released first. An assignment alone would build the new lock while the old one
  // still existed, which matters when the same folder is loaded again. If the new lock cannot be
  // had, none is held.
  FolderLock.reset();
  try {
    FolderLock = std::make_unique<tDataFolderLock>(folder, std::chrono::milliseconds(0));
  } catch (const std::exception&) {
  }
}

bool TfmMain::LoadFolderAsked(const std::filesystem::path& folder, const QString& failure) {
  // A refusal returns false without a message or a diagnosis, as nothing was tried.
  if (!MayOpenHeldFolder(folder)) return false;
  try {
    LoadFolder(folder);
    Confirm(QStringLiteral("Загружено: %1").arg(PathForUser(folder)));
    return true;
  } catch (const EKVDTableError& e) {
    // A table error is worded by the data set and says more than the caller's general failure
    // text, which is used for the other errors.
    ShowText(Lines({ToQt(DataSet->ConversionMessage(e)), DataKept}));
  } catch (const std::exception& e) {
    ShowText(WithReason(Lines({failure, DataKept}), e));
  }
  OfferFolderDiagnosis(folder);
  return false;
}

// The data of the folder or patch saved before is gone: Ctrl+D and Ctrl+S must not write over
// them with other data.
void TfmMain::DataLoaded(const std::filesystem::path& folder) {
  // The changes listed were those of the data replaced.
  if (fmChanges) fmChanges->close();
  Edits.Bind(DataSet.get());
  // The kept copy of the contents belongs to the data just replaced.
  LoadedContents.reset();
  LoadedFrom = folder;
  HoldFolder(folder);
  // Clears both save targets. A caller that wants Ctrl+D or Ctrl+S to write back to the place just
  // loaded must set the folder or the patch file after this call. SetPatchFile also redraws the
  // title, so it follows the binding of the history that the star depends on.
  SetDataDir({});
  SetPatchFile({});
}

std::optional<std::filesystem::path> TfmMain::AskPatchFileToSave() {
  auto file =
      Dialogs().SaveFile(QStringLiteral("Сохранить патч"), PatchFilter, QStringLiteral("kvt"));
  if (!file) return std::nullopt;
  return NativePath(*file);
}

void TfmMain::actLoadDataExecute() {
  if (!MaySetEditsAside()) return;
  auto folder = Dialogs().ChooseFolder(SettingsFolderTitle, QString());
  // The folder is remembered only after the load, which clears it. Ctrl+D then writes to the
  // chosen folder without asking.
  if (folder && LoadFolderAsked(NativePath(*folder), WrongFolder)) SetDataDir(NativePath(*folder));
}

void TfmMain::actLoadGameDataExecute() {
  // No save folder is set here, so after loading the game data the first Ctrl+D asks for a folder
  // and does not overwrite the game by itself.
  if (MaySetEditsAside()) LoadFolderAsked(GameDir, WrongFolder);
}

void TfmMain::actLoadStandardDataExecute() {
  if (MaySetEditsAside()) LoadFolderAsked(StandardDir, WrongFolder);
}

void TfmMain::actLoadPatchExecute() {
  if (!MaySetEditsAside()) return;
  auto file =
      Dialogs().OpenFile(QStringLiteral("Открыть патч"), PatchFilter, QStringLiteral("kvt"));
  if (!file) return;
  CancelEditors();
  tPatchWarnings skipped;
  try {
    // The base load and the patch form one unit: if the patch fails or is declined, the data from
    // before the base load comes back.
    DataSet->AllOrNothing([&] {
      DataSet->LoadDirectory(StandardDir);
      // The copy is taken after the base load, so the patch is compared with the base data and not
      // with what was being edited.
      ApplyPatchAsked(NativePath(*file), DataSet->CopyContents(), skipped);
    });
  } catch (const TPatchDeclined&) {
    // Declining is no error and shows no message, but the data was reloaded and put back, so the
    // pages must be bound to it again.
    RefreshEditors();
    return;
  } catch (const std::exception& e) {
    RefreshEditors();
    ShowText(WithReason(Lines({PatchFileFailed, DataKept}), e));
    return;
  }
  DataLoaded(StandardDir);
  RefreshEditors();
  // After DataLoaded, which clears it. Ctrl+S then writes to this patch file, against the base
  // folder.
  SetPatchFile(NativePath(*file));
  Confirm(QStringLiteral("Загружен патч: %1").arg(*file));
  ShowSkipped(skipped);
}

void TfmMain::actApplyPatchExecute() {
  auto file =
      Dialogs().OpenFile(QStringLiteral("Открыть патч"), PatchFilter, QStringLiteral("kvt"));
  if (!file) return;
  // The patch goes on top of the current edits, so these are committed, not set aside. That
  // happens only after a file is chosen; cancelling the dialog leaves them pending.
  PostEditors();
  try {
    ApplyPatchAsStep(NativePath(*file),
                     QStringLiteral("применение патча «%1»").arg(QFileInfo(*file).fileName()),
                     true);
    Confirm(QStringLiteral("Применён патч: %1").arg(*file));
  } catch (const TPatchDeclined&) {
  } catch (const std::exception& e) {
    ShowText(WithReason(Lines({PatchFileFailed, DataKept}), e));
  }
}

// A patch that fails part-way leaves the data as it was.
void TfmMain::ApplyPatchAsStep(const std::filesystem::path& file, const QString& step,
                               bool askFirst) {
  KeepLoadedContents();
  CancelEditors();
  tPatchWarnings skipped;
  tKVDContents before;
  try {
    // Returns the contents as they were before the patch; the difference from the new state
    // becomes the step that can be undone.
    before = DataSet->AllOrNothing([&] {
      if (askFirst)
        ApplyPatchAsked(file, DataSet->CopyContents(), skipped);
      else
        DataSet->LoadPatch(file, &skipped);
    });
  } catch (...) {
    // The pages are bound again even on failure, since the data was changed and put back. The
    // exception goes on so that the caller decides: a declined patch stays silent, a failed one is
    // reported.
    RefreshEditors();
    throw;
  }
  RefreshEditors();
  Edits.Record(step, tKVDEdit::Between(before, *DataSet));
  ShowSkipped(skipped);
}

void TfmMain::actMakePatchExecute() {
  auto base = Dialogs().ChooseFolder(SettingsFolderTitle, QString());
  if (!base) return;
  auto file = AskPatchFileToSave();
  if (!file) return;
  // The patch is made against the chosen folder, not the base data, so its name is not kept as the
  // target of Ctrl+S.
  SavePatchInto(*file, NativePath(*base));
}

void TfmMain::actSavePatchExecute() {
  SavePatch();
}

// Returns true only when a patch was written; a cancelled dialog, a refusal or a failure gives
// false. A newly chosen name is remembered only after the write succeeds.
bool TfmMain::SavePatch() {
  if (!PatchFile.empty()) return SavePatchInto(PatchFile, StandardDir);
  auto file = AskPatchFileToSave();
  if (!file || !SavePatchInto(*file, StandardDir)) return false;
  SetPatchFile(*file);
  return true;
}

void TfmMain::actSavePatchAsExecute() {
  auto file = AskPatchFileToSave();
  if (!file) return;
  if (SavePatchInto(*file, StandardDir)) SetPatchFile(*file);
}

void TfmMain::actSaveDataExecute() {
  if (DataDir.empty()) return actSaveDataAsExecute();
  SaveDataInto(DataDir);
}

void TfmMain::actSaveDataAsExecute() {
  auto folder = Dialogs().ChooseFolder(SettingsFolderTitle, QString());
  if (!folder) return;
  if (SaveDataInto(NativePath(*folder))) SetDataDir(NativePath(*folder));
}

void TfmMain::actSaveGameDataExecute() {
  SaveDataInto(GameDir);
}

// Every later patch is made against the base data: replacing it is asked first.
void TfmMain::actSaveStandardDataExecute() {
  if (Dialogs().AskYesNoCancel(QStringLiteral("Заменить базовые данные текущими?"),
                               QStringLiteral("Запрос")) == TAnswer::Yes)
    SaveDataInto(StandardDir);
}

bool TfmMain::SaveDataInto(const std::filesystem::path& folder) {
  // Outside the try block on purpose of order: a text that cannot be committed is reported as
  // itself by the caller's guard, not as a failed save, and nothing is written.
  PostEditors();
  try {
    int changed = 0;
    DataSet->SaveDirectory(folder, &changed);
    EditsSaved();
    Confirm(
        QStringLiteral("Сохранено: %1, изменено строк: %2").arg(PathForUser(folder)).arg(changed));
    // The units page reads the base data through the reader set in CreatePages, so it is told when
    // that data has been replaced.
    if (folder == StandardDir) uteMain->BaseChanged();
    return true;
  } catch (const std::exception& e) {
    ShowText(WithReason(DataSaveFailed, e));
    return false;
  }
}

bool TfmMain::SavePatchInto(const std::filesystem::path& file,
                            const std::filesystem::path& baseFolder) {
  PostEditors();
  try {
    // False means the user declined to write an incomplete patch. The edits then still count as
    // unsaved.
    if (!DataSet->SavePatch(baseFolder, file, nullptr, MayLeaveOut)) return false;
    EditsSaved();
    Confirm(QStringLiteral("Патч сохранён: %1, изменений: %2")
                .arg(PathForUser(file))
                .arg(ChangeCount(file)));
    return true;
  } catch (const std::exception& e) {
    ShowText(WithReason(PatchFailed, e));
    return false;
  }
}

void TfmMain::actAboutExecute() {
  Dialogs().ShowInformation(
      Lines({QStringLiteral("Редактор данных игры"),
             QStringLiteral("Altgard Brennmark: редактор данных, написанный поклонниками игры"),
             QStringLiteral("Vorkant версия %1: команда Vorkant")
                 .arg(QString::fromUtf8(ProgramVersion()))}));
}

void TfmMain::actPostExecute() {
  PostEditors();
  // Comes after the commit, so that the ratings are worked out from the values just accepted.
  uteMain->UpdateRatings();
}

// Closing asks about unsaved edits as the window's close button does.
void TfmMain::actExitExecute() {
  close();
}

void TfmMain::actCancelExecute() {
  CancelEditors();
}

void TfmMain::actFilterExecute() {
  leMain->ApplyFilter();
}

// Yes applies the patch as one step and keeps it unsaved; any other answer keeps the file under
// a name with the time, so that nothing is deleted.
void TfmMain::OfferRecovery() {
  const std::filesystem::path file = RecoveryFile();
  std::error_code ec;
  // No recovery file is the usual case and ends here silently; the error code form keeps a folder
  // that cannot be read from stopping the start.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  if (Dialogs().AskYesNoCancel(
          QStringLiteral("Найдены несохранённые изменения прошлого сеанса. Восстановить?"),
          QStringLiteral("Запрос")) == TAnswer::Yes) {
    try {
      // On success the method returns without renaming the file. If the patch fails, the message
      // is shown and the file is set aside below, as after a refusal.
      ApplyPatchAsStep(file, QStringLiteral("восстановление изменений прошлого сеанса"));
      return;
    } catch (const std::exception& e) {
      ShowText(WithReason(PatchFileFailed, e));
    }
  }
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  std::filesystem::path kept = file;
  // The file stays in its folder; a stem "a" becomes "a-" with the day and time and the ending
  // .kvt. A failed rename is ignored, so that the start goes on.
  kept.replace_filename(file.stem().string() + "-" + stamp.toStdString() + ".kvt");
  std::filesystem::rename(file, kept, ec);
}

// An update patch: the current edits against the game folder as it lies on disk, so that the
// game's own data can be brought up to what is being edited.
void TfmMain::actMakeGamePatchExecute() {
  auto file = AskPatchFileToSave();
  if (!file) return;
  // The name is not remembered, so Ctrl+S keeps its former target.
  SavePatchInto(*file, GameDir);
}

} // namespace vorkant
