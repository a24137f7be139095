#include "MainForm.h"

#include "Codec.h"
#include "TestDialogs.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>

using namespace vorkant;

namespace {

const std::filesystem::path Data = VORKANT_DATA;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A program folder with the structure description, a game folder and a settings file.
struct ProgramFolder {
  QTemporaryDir temp;
  std::filesystem::path root = temp.path().toStdString();
  std::filesystem::path game = root / "game";

  explicit ProgramFolder(bool withStandard = true,
                         const std::string& settingsName = "Vorkant.INI") {
    std::filesystem::copy_file(Data / "kvdstruc.ini", root / "kvdstruc.ini");
    std::filesystem::copy(Data / "demo-game", game, std::filesystem::copy_options::recursive);
    if (withStandard)
      std::filesystem::copy(Data / "demo-game", root / "Standard",
                            std::filesystem::copy_options::recursive);
    WriteAll(root / settingsName, "[Directories]\r\nGame=" + game.string() + "\r\n");
  }
  QString Path(const std::string& name) const {
    return QString::fromStdString((root / name).string());
  }
};

} // namespace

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
    QVERIFY(std::filesystem::exists(folder.root / "Standard" / "data" / "ab_units.txt"));
  }

  void endsAtOnceWithoutAStructureDescription() {
    ProgramFolder folder;
    std::filesystem::remove(folder.root / "kvdstruc.ini");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.Messages,
             QStringList{QStringLiteral("Отсутствует или поврежден файл настройки")});
  }

  void asksForTheGameFolderAndRemembersIt() {
    ProgramFolder folder(true, "demo.ini");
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
    QVERIFY(ReadAll(folder.root / "demo.ini").find("Game=" + folder.game.string()) !=
            std::string::npos);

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
    QCOMPARE(dialogs.Titles.size(), 1);
  }

  void aBrokenPatchEndsOnTheGameData() {
    ProgramFolder folder;
    // The standard data differs from the game's by one string, to tell them apart.
    auto menu = folder.root / "Standard" / "data" / "text" / "menu.txt";
    WriteAll(menu, ReadAll(menu) + "[\"vk_marker\"]\r\n{\"standard\"}\r\n");
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    std::string unit = window.Data()->Table(TableUnits).RowName(0);
    WriteAll(folder.root / "bad.kvt",
             "[table_ab_units.txt]\r\n" + unit + "=\xB9\tnot-a-number\r\n");
    dialogs.Files = {folder.Path("bad.kvt")};
    window.actLoadPatch->trigger();
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY(dialogs.Messages.front().startsWith(
        QStringLiteral("Ошибка в файле патча\r\nБудут загружены текущие настройки игры")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vorkant version 0.91 build 4"));
    QCOMPARE(window.PatchFilePath(), std::filesystem::path());
    for (int i = 0; i < window.Data()->StringFileCount(); ++i)
      QCOMPARE(window.Data()->StringFile(i).ValueOf("vk_marker"), std::string());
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

  void loadingAWrongFolderFallsBackToTheGame() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    dialogs.Folders = {folder.Path("missing")};
    window.actLoadData->trigger();
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY(dialogs.Messages.front().startsWith(
        QStringLiteral("Неверный каталог или ошибка чтения данных игры\r\nБудут загружены текущие "
                       "настройки игры")));
    QVERIFY(window.Data()->Table(TableUnits).RowCount() > 0);
  }

  void updatePatchComparesWithTheGameFolder() {
    ProgramFolder folder;
    TTestDialogs dialogs;
    TfmMain window(folder.root, {});
    QVERIFY(window.FormCreate());
    window.Data()->Table(TableUnits).Row(0).Field(2).SetIntValue(4321);
    dialogs.Files = {folder.Path("update.kvt")};
    window.actMakeGamePatch->trigger();
    QVERIFY(ReadAll(folder.root / "update.kvt").find("\t4321") != std::string::npos);
  }

  void actionsCarryTheirCaptionsAndShortcuts() {
    ProgramFolder folder;
    TfmMain window(folder.root, {});
    QCOMPARE(window.actLoadData->text(), QStringLiteral("Загрузить настройки..."));
    QCOMPARE(window.actLoadData->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(window.actCancel->shortcut(), QKeySequence(QStringLiteral("Ctrl+F2")));
    QCOMPARE(window.actSaveGameData->statusTip(),
             QStringLiteral("Устанвить данные как текущие настройки игры"));
    QCOMPARE(PatchFilterForQt(QStringLiteral("Файлы патчей KVD|*.kvt")),
             QStringLiteral("Файлы патчей KVD (*.kvt)"));
    QCOMPARE(PatchFilterForQt(QStringLiteral("A|*.a;*.b|B|*.c")),
             QStringLiteral("A (*.a *.b);;B (*.c)"));
  }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
