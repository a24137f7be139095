/*
 * Drives the main window through its actions, on a program folder made for each case and with
 * dialogs answered from a script. A case prepares the folder, queues folders, files and answers in
 * TTestDialogs, builds TfmMain and calls FormCreate, whose result says whether the program may go
 * on. It then triggers actions and checks the messages, the caption, the data in memory and the
 * files on disk. The failure cases form a table that one slot runs through, each in a Scene of its
 * own, with write faults injected below the window.
 */
#include "MainForm.h"

#include "Codec.h"
#include "DataFolderLock.h"
#include "EditorWindow.h"
#include "TestDialogs.h"
#include "TextFile.h"

#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <map>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorkant;

namespace {

// These texts are the openings of messages, compared with startsWith; the file and the reason that
// follow them are checked apart from them.
const QString DataKept = QStringLiteral("Редактируемые данные не изменились");
const QString PatchFileFailed = QStringLiteral("Ошибка в файле патча");
const QString PatchFailed = QStringLiteral("Ошибка генерации или записи патча");
const QString DataSaveFailed = QStringLiteral("Ошибка записи настроек игры");
const QString DiskFails = QStringLiteral("ошибка ввода-вывода");
// With a tab on either side only a whole cell matches: a cell with 14321 or 43210 would not do.
const std::string EditedCost = "\t4321\t";

// The unit table has the same place below the game folder, a copy of it and a folder the data was
// saved to, so one helper serves them all.
std::filesystem::path UnitFile(const std::filesystem::path& folder) {
  return folder / "data" / "ab_units.txt";
}

// A started window on the demo game whose first unit the user changed; the failure a case
// injects; the files it must not change.
struct Scene {
  // The window is built from the folder's root and talks to the dialogs, so both come before it.
  // Destruction runs the other way and removes the window while they still exist.
  ProgramFolder folder;
  TTestDialogs dialogs;
  TfmMain window{folder.root, {}};
  std::map<std::filesystem::path, std::string> kept;

  // A write fault is not part of the scene and would outlive it. Clearing it here also covers a
  // check that fails and leaves the case early.
  ~Scene() { SetWriteFault({}); }
  // Writes to the table directly, past the window's controls, so the change does not depend on the
  // unit page working.
  void Edit() { window.Data()->Table(TableUnits).Row(0).Field(2).SetIntValue(4321); }
  bool Edited() const {
    return window.Data()->Table(TableUnits).Row(0).Field(2).GetText() == "4321";
  }
  // Records the bytes as they are at this moment, so it is called once the file is in the state
  // that must survive. Keeping the same file again replaces the earlier copy.
  void Keep(const std::filesystem::path& file) { kept[file] = ReadAll(file); }
  void KeepFolder(const std::filesystem::path& where) {
    // Folders are passed over, which matters where a case puts a folder in a file's place.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(where))
      if (entry.is_regular_file()) Keep(entry.path());
  }
  // Every write of a file of that name fails part-way, as a failing disk does.
  void FailWritesOf(const std::string& name) {
    // The name is captured by value because the fault is called long after this function has
    // returned. An empty name matches every file, and nullopt lets a write go through.
    SetWriteFault([name](const std::filesystem::path& target) -> std::optional<size_t> {
      if (!name.empty() && target.filename() != name) return std::nullopt;
      return 7;
    });
  }
  // The name is searched for with a line start before it and a tab after it, so part of a longer
  // name does not match. The letter goes in front of the first cell: "name", tab, "12" becomes
  // "name", tab, "q12", which is no number. The name comes from the loaded table, so FormCreate
  // must have run.
  void BreakUnitCell(const std::filesystem::path& where) {
    std::string units = ReadAll(UnitFile(where));
    const std::string row = "\n" + window.Data()->Table(TableUnits).RowName(3) + "\t";
    units.insert(units.find(row) + row.size(), "q");
    WriteAll(UnitFile(where), units);
  }
};

// The action is a pointer to member, so the table can be written before any window exists. inject
// runs on a started window, just before the user's edit is made.
struct FaultCase {
  const char* name;
  QAction* TfmMain::*action;
  std::function<void(Scene&)> inject;
  QStringList messageStarts; // the first lines of each message shown, in order
  std::string detail;        // what the last message says beyond them: the file, the reason
};

std::vector<FaultCase> FaultCases() {
  const QStringList wrongFolder = {
      QStringLiteral("Неверный каталог или ошибка чтения данных игры\r\n") + DataKept};
  const QStringList badPatch = {PatchFileFailed + "\r\n" + DataKept};
  // An empty messageStarts entry fits any message, so for those cases only the number of messages
  // and the detail are checked.
  return {
      {"a folder that is not there", &TfmMain::actLoadData,
       [](Scene& s) { s.dialogs.Folders = {s.folder.Path("missing")}; }, wrongFolder,
       "missing/data/ab_units.txt: файл или папка не найдены"},
      {"a folder with a cell that does not convert",
       &TfmMain::actLoadData,
       [](Scene& s) {
         // A full copy with one damaged cell: everything else in the folder loads, so the failure
         // can come only from the conversion.
         std::filesystem::copy(s.folder.game, s.folder.root / "bad",
                               std::filesystem::copy_options::recursive);
         s.BreakUnitCell(s.folder.root / "bad");
         s.dialogs.Folders = {s.folder.Path("bad")};
       },
       {QStringLiteral("Ошибка преобразования данных игры\r\n")},
       "ab_units.txt"},
      {"a folder that is not there, and a game folder that broke meanwhile", &TfmMain::actLoadData,
       [](Scene& s) {
         s.dialogs.Folders = {s.folder.Path("missing")};
         // The game folder was sound at the start and breaks only now. The message must still name
         // the folder that was chosen, and the data must be kept without depending on a fresh read
         // of the game folder.
         s.BreakUnitCell(s.folder.game);
       },
       wrongFolder, "missing"},
      {"a game folder that lost its unit table",
       &TfmMain::actLoadGameData,
       [](Scene& s) { std::filesystem::remove(UnitFile(s.folder.game)); },
       {QString()},
       "ab_units.txt"},
      {"a standard string file that does not read",
       &TfmMain::actLoadStandardData,
       [](Scene& s) {
         WriteAll(s.folder.root / "Standard" / "data" / "text" / "menu.txt", "x\r\n");
       },
       {QString()},
       "menu.txt"},
      {"a patch that is a folder", &TfmMain::actLoadPatch,
       [](Scene& s) {
         // The name looks like a patch and the path exists, so the failure comes only when it is
         // read.
         std::filesystem::create_directory(s.folder.root / "folder.kvt");
         s.dialogs.Files = {s.folder.Path("folder.kvt")};
       },
       badPatch, "folder.kvt"},
      {"a patch cut off mid-line", &TfmMain::actApplyPatch,
       [](Scene& s) {
         // The last line has no line end, which is how the file shows that it was cut off.
         WriteAll(s.folder.root / "cut.kvt", "[table_ab_units.txt]\r\nx=1");
         s.dialogs.Files = {s.folder.Path("cut.kvt")};
       },
       badPatch, "cut.kvt"},
      {"a patch made against a folder that is not there",
       &TfmMain::actMakePatch,
       [](Scene& s) {
         s.dialogs.Folders = {s.folder.Path("missing")};
         s.dialogs.Files = {s.folder.Path("made.kvt")};
       },
       {PatchFailed},
       "missing"},
      {"a patch saved again onto a failing disk",
       &TfmMain::actSavePatch,
       [](Scene& s) {
         // The first save succeeds and gives the window its patch file. That file is recorded
         // before the fault is set, so the case's own trigger writes to the same name without
         // asking and must leave the good copy intact.
         s.dialogs.Files = {s.folder.Path("edits.kvt")};
         s.window.actSavePatch->trigger();
         s.Keep(s.folder.root / "edits.kvt");
         s.FailWritesOf("edits.kvt");
       },
       {PatchFailed},
       "edits.kvt"},
      {"a patch saved as a folder's name",
       &TfmMain::actSavePatchAs,
       [](Scene& s) {
         std::filesystem::create_directory(s.folder.root / "taken.kvt");
         s.dialogs.Files = {s.folder.Path("taken.kvt")};
       },
       {PatchFailed},
       "taken.kvt"},
      {"an update patch onto a failing disk",
       &TfmMain::actMakeGamePatch,
       [](Scene& s) {
         s.dialogs.Files = {s.folder.Path("update.kvt")};
         // The fault applies whatever file the action writes, so the detail expected is the reason
         // and not a file name.
         s.FailWritesOf("");
       },
       {PatchFailed},
       DiskFails.toStdString()},
      {"data saved again onto a failing disk",
       &TfmMain::actSaveData,
       [](Scene& s) {
         s.dialogs.Folders = {s.folder.Path("saved")};
         // As with the patch, a good save comes first. The edit is made after inject, so the
         // second save has a changed unit table to write and runs into the fault there.
         s.window.actSaveData->trigger();
         s.KeepFolder(s.folder.root / "saved");
         s.FailWritesOf("ab_units.txt");
       },
       {DataSaveFailed},
       "ab_units.txt"},
      {"data saved into a folder that cannot be made",
       &TfmMain::actSaveDataAs,
       [](Scene& s) {
         // An ordinary file stands where a parent folder is needed, so "blocked/inside" cannot be
         // created.
         WriteAll(s.folder.root / "blocked", "a file");
         s.dialogs.Folders = {s.folder.Path("blocked/inside")};
       },
       {DataSaveFailed},
       "blocked"},
      {"game data onto a failing disk",
       &TfmMain::actSaveGameData,
       [](Scene& s) {
         s.KeepFolder(s.folder.game);
         s.FailWritesOf("ab_units.txt"); // the changed file: the others are not written
       },
       {DataSaveFailed},
       DiskFails.toStdString()},
      {"standard data with a folder in a file's place",
       &TfmMain::actSaveStandardData,
       [](Scene& s) {
         const auto menu = s.folder.root / "Standard" / "data" / "text" / "menu.txt";
         std::filesystem::remove(menu);
         std::filesystem::create_directory(menu);
         // Recorded after the swap, so it holds the other standard files: none of them may change
         // when one cannot be written.
         s.KeepFolder(s.folder.root / "Standard");
         s.dialogs.Answers = {TAnswer::Yes}; // replace the base data
       },
       {QStringLiteral("Заменить базовые данные текущими?"), DataSaveFailed},
       "menu.txt"},
  };
}

} // namespace

// A case in which FormCreate returns false stands for a program that ends at the start, so it
// checks what the user was told and uses the window no further.
class MainFormTest : public QObject {
  Q_OBJECT

private slots:
  void startsOnTheGameDataWithAStandardFolder() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    QVERIFY(dialogs.Messages.isEmpty());
    QCOMPARE(window.GameDirectory(), folder.game);
    QCOMPARE(window.StandardDirectory(), folder.root / "Standard");
    // No patch file has been named yet, so nothing follows the build number in the caption.
    QCOMPARE(window.windowTitle(), QStringLiteral("Vorkant version 0.91 build 4"));
  }

  void rebuildsAMissingStandardFolderFromTheGame() {
    ProgramFolder folder(false);
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    QCOMPARE(dialogs.Messages,
             QStringList{QStringLiteral(
                 "Базовые настройки не найдены\r\nБудут загружены текущие настройки игры")});
    // The message only announces the loading, so the rebuilt table is looked for on disk as well.
    QVERIFY(std::filesystem::exists(folder.root / "Standard" / "data" / "ab_units.txt"));
  }

  void endsAtOnceWithoutAStructureDescription() {
    ProgramFolder folder;
    // Removed before the window is built, so that FormCreate is what finds it missing and has to
    // name the full path.
    std::filesystem::remove(folder.root / "kvdstruc.ini");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY(dialogs.Messages[0].startsWith(
        QStringLiteral("Отсутствует или поврежден файл настройки\r\n\r\n")));
    QVERIFY2(dialogs.Messages[0].contains(folder.Path("kvdstruc.ini")),
             qPrintable(dialogs.Messages[0]));
  }

  void asksForTheGameFolderAndRemembersIt() {
    ProgramFolder folder(true, "demo.ini");
    // The argument "demo" makes the window read demo.ini. The game folder named there does not
    // exist, so the window has to ask and is given the queued one.
    WriteAll(folder.root / "demo.ini",
             "[Directories]\r\nGame=" + (folder.root / "nowhere").string() + "\r\n");
    TTestDialogs dialogs;
    dialogs.Folders = {folder.Path("game")};
    {
      TfmMain window(folder.root, {QStringLiteral("demo")});
      QVERIFY(window.FormCreate());
      QCOMPARE(dialogs.Messages, QStringList{QStringLiteral("Не найден каталог игры")});
      QCOMPARE(dialogs.Titles,
               QStringList{QStringLiteral("Укажите каталог игры Altgard Brennmark")});
    }
    // The first window is gone by now, so the folder is read from what it left on disk and not
    // from its memory.
    QVERIFY(ReadAll(folder.root / "demo.ini").find("Game=" + folder.game.string()) !=
            std::string::npos);

    // The one queued folder went to the first window, so the question asked here ends as if
    // cancelled, and so does the start.
    TfmMain cancelled(folder.root, {QStringLiteral("other")}); // no such settings: defaults
    QVERIFY(!cancelled.FormCreate());
  }

  void savePatchAsksForAFileOnceAndNamesItInTheCaption() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    dialogs.Files = {folder.Path("first.kvt")};
    window.actSavePatch->trigger();
    QCOMPARE(dialogs.Titles, QStringList{QStringLiteral("Сохранить патч")});
    QVERIFY(std::filesystem::exists(folder.root / "first.kvt"));
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Vorkant version 0.91 build 4 - ") + folder.Path("first.kvt"));
    window.actSavePatch->trigger(); // the same file again, no question
    // Each dialog adds its title to the list, so a size that is still 1 means that the second save
    // opened none.
    QCOMPARE(dialogs.Titles.size(), 1);
  }

  // The patch's first row applies, its second does not convert: nothing of the standard data or
  // the patch arrives, and the edit made before stays.
  void aBrokenPatchKeepsTheDataAsItWas() {
    ProgramFolder folder;
    // The standard data differs from the game's by one string, to tell them apart.
    auto menu = folder.root / "Standard" / "data" / "text" / "menu.txt";
    WriteAll(menu, ReadAll(menu) + "[\"vk_marker\"]\r\n{\"standard\"}\r\n");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    // The reference is used again after both actions, so the case also relies on a failed load
    // leaving the same data object in place.
    tKVDTable& units = window.Data()->Table(TableUnits);
    const std::string before = units.Row(1).Format();
    units.Row(0).Field(2).SetIntValue(4321);
    dialogs.Answers = {TAnswer::No}; // do not save the edit first
    // Row 1 gets a value that converts and row 2 a word where a number belongs. The good line
    // comes first on purpose: a loader that wrote rows as it read them would leave row 1 changed.
    WriteAll(folder.root / "bad.kvt", "[table_ab_units.txt]\r\n" + units.RowName(1) +
                                          "=\xB9\t\xB9\t77\r\n" + units.RowName(2) +
                                          "=\xB9\t\xB9\tnot-a-number\r\n");
    // Both ways of taking in a patch are tried on the same data, so the first failure must leave
    // it fit for the second.
    for (QAction* action : {window.actLoadPatch, window.actApplyPatch}) {
      dialogs.Messages.clear();
      dialogs.Files = {folder.Path("bad.kvt")};
      action->trigger();
      QCOMPARE(dialogs.Messages.size(), 1);
      QVERIFY2(dialogs.Messages.front().startsWith(
                   QStringLiteral("Ошибка в файле патча\r\nРедактируемые данные не изменились")),
               qPrintable(dialogs.Messages.front()));
      QCOMPARE(units.Row(0).Field(2).GetText(), "4321");
      QCOMPARE(units.Row(1).Format(), before);
      // The marker exists only in the standard data, so finding it in any string file would mean
      // that the standard data had replaced the user's. A key that is absent reads as an empty
      // string.
      for (int i = 0; i < window.Data()->StringFileCount(); ++i)
        QCOMPARE(window.Data()->StringFile(i).ValueOf("vk_marker"), std::string());
    }
  }

  // The layout the user gave the window comes back at the next start, from a file of its own.
  void theLayoutIsKeptBetweenRuns() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    const QString stateFile = folder.Path("config/window-state.ini");
    QList<int> splitterSizes;
    {
      TfmMain window(folder.root, {});
      // Both windows get the state file before FormCreate. The first is closed and destroyed
      // before the second is built, so the layout can pass between them only through the disk.
      window.SetWindowStateFile(stateFile);
      QVERIFY(window.FormCreate());
      window.resize(1111, 777);
      window.show();
      window.Pages()->setCurrentIndex(2);
      auto* splitter = window.findChild<QSplitter*>("Splitter1");
      splitter->setSizes({300, 500});
      // The sizes are read back because the splitter fits the 300 and 500 asked for to the room it
      // really has.
      splitterSizes = splitter->sizes();
      window.findChild<QTableWidget*>("vleStrings")->setColumnWidth(0, 234);
      QVERIFY(window.close());
    }
    const std::string settings = ReadAll(folder.root / "Vorkant.INI");
    QVERIFY(settings.find("Splitter1") == std::string::npos); // not in the settings file

    TfmMain again(folder.root, {});
    again.SetWindowStateFile(stateFile);
    QVERIFY(again.FormCreate());
    again.show();
    QCOMPARE(again.size(), QSize(1111, 777));
    QCOMPARE(again.Pages()->currentIndex(), 2);
    QCOMPARE(again.findChild<QTableWidget*>("vleStrings")->columnWidth(0), 234);
    // The splitter gets its final sizes only when the shown window has been laid out, so this
    // check is retried while the others are not.
    QTRY_COMPARE(again.findChild<QSplitter*>("Splitter1")->sizes(), splitterSizes);
  }

  // A folder another running program holds is named before it is opened, and going on is the
  // user's choice; a holder that has died holds nothing.
  void aFolderAnotherProgramHoldsIsAskedAbout() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    // The lock has to be held by another process, so a child is forked. The pipe tells the parent
    // when the child has it; without that, the window could start before the folder was taken.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
      tDataFolderLock other(folder.game);
      ssize_t written = ::write(ready[1], "k", 1);
      (void)written;
      // The child must never return into the test code, where it would run the remaining cases a
      // second time. It holds the lock until it is killed.
      for (;;) ::pause();
    }
    char signal;
    // Blocks until the child's byte arrives, which it writes only after its lock object is built.
    QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1));
    // Each answer gets a new window while the child still holds the folder: No gives up the start
    // and Yes goes on. Either way the question is asked just once.
    for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
      dialogs.Messages.clear();
      dialogs.Answers = {answer};
      TfmMain window(folder.root, {});
      QCOMPARE(window.FormCreate(), answer == TAnswer::Yes);
      QCOMPARE(dialogs.Messages.size(), 1);
      QVERIFY2(dialogs.Messages[0].contains(QStringLiteral("открыта в другом редакторе")),
               qPrintable(dialogs.Messages[0]));
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL gives the child no chance to release anything, and waitpid returns only when it has
    // ended. What it left behind must therefore not count as a holder, and the start asks nothing.
    dialogs.Messages.clear();
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void theToolkitSpeaksRussian() {
    QVERIFY(LoadToolkitTranslations());
    // Qt looks up the captions of its standard dialog buttons under this context, so these two
    // stand for the buttons the user sees.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  }

  void saveDataAsksForAFolderFirst() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    dialogs.Folders = {folder.Path("saved")};
    window.actSaveData->trigger();
    QCOMPARE(dialogs.Titles, QStringList{QStringLiteral("Каталог с настройками игры")});
    QVERIFY(std::filesystem::exists(folder.root / "saved" / "data" / "ab_units.txt"));
    window.actSaveData->trigger(); // now into the same folder without asking
    QCOMPARE(dialogs.Titles.size(), 1);
  }

  void loadingAWrongFolderKeepsTheData() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    dialogs.Folders = {folder.Path("missing")};
    window.actLoadData->trigger();
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY(dialogs.Messages.front().startsWith(
        QStringLiteral("Неверный каталог или ошибка чтения данных игры\r\nРедактируемые данные "
                       "не изменились")));
    QVERIFY(window.Data()->Table(TableUnits).RowCount() > 0);
  }

  void updatePatchComparesWithTheGameFolder() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    // The new value exists only in memory, so it can reach the patch only as a difference from the
    // files in the game folder.
    window.Data()->Table(TableUnits).Row(0).Field(2).SetIntValue(4321);
    dialogs.Files = {folder.Path("update.kvt")};
    window.actMakeGamePatch->trigger();
    QVERIFY(ReadAll(folder.root / "update.kvt").find("\t4321") != std::string::npos);
  }

  // Each action ends with its message and a window that goes on working: every page shows,
  // edits can be posted and dropped, and once the fault is gone the data saves.
  void everyActionSurvivesAnInjectedFailure() {
    // One slot runs all the cases, and the first failing check ends it, so most checks carry the
    // case's name to show where it stopped.
    for (const FaultCase& c : FaultCases()) {
      Scene s;
      QVERIFY2(s.window.FormCreate(), c.name);
      // The order counts: inject may save files itself, the edit then leaves something unsaved,
      // and the caption is taken and the messages cleared last. What is compared below is
      // therefore the doing of the failing action alone.
      c.inject(s);
      s.Edit();
      const QString title = s.window.windowTitle();
      s.dialogs.Messages.clear();
      (s.window.*c.action)->trigger();

      QCOMPARE(s.dialogs.Messages.size(), c.messageStarts.size());
      for (int i = 0; i < c.messageStarts.size(); ++i)
        QVERIFY2(s.dialogs.Messages[i].startsWith(c.messageStarts[i]),
                 qPrintable(QString(c.name) + ": " + s.dialogs.Messages[i]));
      QVERIFY2(s.dialogs.Messages.last().contains(QString::fromStdString(c.detail)),
               qPrintable(QString(c.name) + ": " + s.dialogs.Messages.last()));
      QVERIFY2(s.Edited(), c.name);
      QCOMPARE(s.window.windowTitle(), title);
      // Files recorded by inject must still have the same bytes: a write that fails part-way may
      // not leave a half-written file behind.
      for (const auto& [file, bytes] : s.kept)
        QVERIFY2(ReadAll(file) == bytes, qPrintable(QString(c.name) + ": " + file.c_str()));

      // From here on the fault is gone, and the same window has to prove usable. Choosing a unit
      // and going through the pages makes the views work with the data that was kept.
      SetWriteFault({});
      s.dialogs.Messages.clear();
      auto* units = s.window.findChild<QTreeWidget*>("lvUnits");
      QVERIFY(units->topLevelItemCount() > 0);
      units->setCurrentItem(units->topLevelItem(units->topLevelItemCount() - 1));
      for (int page = 0; page < s.window.Pages()->count(); ++page)
        s.window.Pages()->setCurrentIndex(page);
      s.window.actPost->trigger();
      s.window.actCancel->trigger();
      s.window.actFilter->trigger();
      s.dialogs.Folders = {s.folder.Path("after")};
      s.window.actSaveDataAs->trigger();
      QVERIFY2(s.dialogs.Messages.isEmpty(), qPrintable(s.dialogs.Messages.join('\n')));
      // The edit made before the failure has to arrive in the new folder, so surviving means more
      // than showing no message.
      QVERIFY2(ReadAll(UnitFile(s.folder.root / "after")).find(EditedCost) != std::string::npos,
               c.name);
    }
  }

  void aSettingsFileReadBadlyIsNamedAndItsDefaultsTaken_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Directories]\r\nGame=x\r\n") << "byte-order mark";
    // The file has no line feed at all, which must be reported as such instead of being read as
    // one long line.
    QTest::newRow("carriage returns alone")
        << QByteArray("[Directories]\rGame=x\r") << "carriage return";
  }

  void aSettingsFileReadBadlyIsNamedAndItsDefaultsTaken() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    ProgramFolder folder;
    WriteAll(folder.root / "Vorkant.INI", bytes.toStdString());
    TTestDialogs dialogs;
    dialogs.Folders = {folder.Path("game")}; // the game folder setting was not read
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    // The order follows the start: the settings file is complained about first, and then, since
    // its game folder was not taken, the default leads to the question for the folder.
    QCOMPARE(dialogs.Messages.size(), 2);
    QVERIFY(dialogs.Messages[0].startsWith(
        QStringLiteral(
            "Файл настроек прочитан с ошибками, недостающие значения взяты по умолчанию\r\n\r\n") +
        folder.Path("Vorkant.INI")));
    QVERIFY2(dialogs.Messages[0].contains(problem), qPrintable(dialogs.Messages[0]));
    QCOMPARE(dialogs.Messages[1], QStringLiteral("Не найден каталог игры"));
  }

  void aStartPositionSettingWithAPathEndsNamingTheSetting() {
    ProgramFolder folder;
    // The game folder is valid, so the start position setting is the only thing that can stop the
    // start. The setting has to be a file name without a path; the doubled backslashes are single
    // ones in the file.
    WriteAll(folder.root / "Vorkant.INI", "[Options]\r\nStartpos=..\\..\\campaign.txt\r\n"
                                          "[Directories]\r\nGame=" +
                                              folder.game.string() + "\r\n");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY2(dialogs.Messages[0].startsWith(
                 QStringLiteral("Отсутствует или поврежден файл настройки\r\n\r\n") +
                 folder.Path("Vorkant.INI") + ", [Options] Startpos: "),
             qPrintable(dialogs.Messages[0]));
    // Another game folder could not mend the setting, so the user must not be asked for one.
    QVERIFY2(dialogs.Titles.isEmpty(), "no game folder would do");
  }

  void aStartThatCannotBuildTheStandardFolderSaysWhyItEnds() {
    ProgramFolder folder(false);
    // A file of that name means that the folder is not found and cannot be created either: the
    // first message announces the rebuild, and the second gives the reason why it failed.
    WriteAll(folder.root / "Standard", "a file where the folder goes");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.Messages.size(), 2);
    QVERIFY(dialogs.Messages[0].startsWith(QStringLiteral("Базовые настройки не найдены")));
    QVERIFY2(dialogs.Messages[1].contains(QStringLiteral("Standard")),
             qPrintable(dialogs.Messages[1]));
  }

  void actionsCarryTheirCaptionsAndShortcuts() {
    ProgramFolder folder;
    // FormCreate is not called, so captions and shortcuts have to be in place once the window is
    // constructed.
    TfmMain window(folder.root, {});
    QCOMPARE(window.actLoadData->text(), QStringLiteral("Загрузить настройки..."));
    QCOMPARE(window.actLoadData->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(window.actCancel->shortcut(), QKeySequence(QStringLiteral("Ctrl+F2")));
    QCOMPARE(window.actSaveGameData->statusTip(),
             QStringLiteral("Устанвить данные как текущие настройки игры"));
    QCOMPARE(PatchFilterForQt(QStringLiteral("Файлы патчей KVD|*.kvt")),
             QStringLiteral("Файлы патчей KVD (*.kvt)"));
    // The input alternates captions and patterns, parted by "|". The patterns go into brackets
    // with ";" turned into a space, and the pairs are joined by ";;", the form Qt's file dialogs
    // expect.
    QCOMPARE(PatchFilterForQt(QStringLiteral("A|*.a;*.b|B|*.c")),
             QStringLiteral("A (*.a *.b);;B (*.c)"));
  }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
