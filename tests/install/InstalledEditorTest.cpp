// The editor installed into a read-only prefix and started by a user whose home folder is new:
// it reads the installed structure description, keeps its settings file and standard folder in
// the user's folders, names the real paths, and writes nothing into the prefix.
#include "EditorWindow.h"
#include "MainForm.h"
#include "TestDialogs.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vorkant;

namespace {

std::filesystem::path InstalledPrefix() {
  return qEnvironmentVariable("VORKANT_INSTALLED_PREFIX").toStdString();
}

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

} // namespace

class InstalledEditorTest : public QObject {
  Q_OBJECT

  QTemporaryDir Home;
  std::filesystem::path Prefix = InstalledPrefix();
  std::filesystem::path Config, Data;
  std::map<std::string, std::string> Installed;

private slots:
  void initTestCase() {
    QVERIFY2(!Prefix.empty(), "VORKANT_INSTALLED_PREFIX names no installed tree");
    qputenv("HOME", Home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QCoreApplication::setApplicationName(QStringLiteral("Vorkant"));
    Config = std::filesystem::path(Home.path().toStdString()) / ".config" / "Vorkant";
    Data = std::filesystem::path(Home.path().toStdString()) / ".local" / "share" / "Vorkant";
    Installed = FolderBytes(Prefix);
  }

  // The first start: the game folder is asked for (the installed demo game is chosen), the
  // standard folder is made from it, and the settings file remembers it at the end.
  void firstStartKeepsItsFilesUnderHome() {
    const std::filesystem::path demo = Prefix / "share" / "vorkant" / "demo-game";
    TTestDialogs dialogs;
    dialogs.Folders = {PathText(demo)};
    {
      TfmMain window(Prefix / "bin", {});
      QVERIFY(window.FormCreate());
      QCOMPARE(dialogs.Messages,
               QStringList({QStringLiteral("Не найден каталог игры"),
                            QStringLiteral("Базовые настройки не найдены\r\n"
                                           "Будут загружены текущие настройки игры")}));
      QCOMPARE(window.GameDirectory(), demo);
      QCOMPARE(window.StandardDirectory(), Data / "Standard");
      QCOMPARE(window.RecoveryFile(), Config / "Vorkant.recovery.kvt");
    }
    const auto standard = FolderBytes(Data / "Standard");
    QVERIFY(standard.count("data/ab_units.txt"));
    for (const auto& [name, bytes] : standard)
      QVERIFY2(bytes == ReadAll(demo / name), name.c_str());
    QVERIFY(ReadAll(Config / "Vorkant.INI").find("Game=" + demo.string()) != std::string::npos);
    QVERIFY(FolderBytes(Prefix) == Installed);
  }

  // A "Struc" setting is relative to the installed data folder, and the message names the file
  // looked for there.
  void namesTheInstalledStructureDescriptionItLacks() {
    WriteAll(Config / "other.ini", "[Options]\r\nStruc=absent.ini\r\n");
    TTestDialogs dialogs;
    TfmMain window(Prefix / "bin", {QStringLiteral("other")});
    QVERIFY(!window.FormCreate());
    QCOMPARE(dialogs.Messages.size(), 1);
    QVERIFY2(dialogs.Messages[0].contains(PathText(Prefix / "share" / "vorkant" / "absent.ini")),
             qPrintable(dialogs.Messages[0]));
  }
};

QTEST_MAIN(InstalledEditorTest)
#include "InstalledEditorTest.moc"
