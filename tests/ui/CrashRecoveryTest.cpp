// The editor killed after committed edits: the next start on the same program folder offers the
// edits it kept against a crash, and restores them as one unsaved step, or keeps the file aside.
//
// The editor that is killed runs in a child process: this program started again with
// "--child-edit FOLDER" makes the edits through the widgets, says "ready" once the recovery
// patch is written, and waits for its end.
#include "EditorWindow.h"
#include "GridTyping.h"
#include "QtText.h"
#include "TREFrame.h"
#include "UnitColumns.h"
#include "ValueListEditor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <string_view>

using namespace vorkant;

namespace {

constexpr char ChildEdit[] = "--child-edit";
// Waits of the parent for the child; a child whose parent is gone ends after ChildLifetime.
constexpr int StartTimeout = 10'000;
constexpr int ReadyTimeout = 60'000;
constexpr int KillTimeout = 10'000;
constexpr int ChildLifetime = 120'000;

const QString RecoveryQuestion =
    QStringLiteral("Найдены несохранённые изменения прошлого сеанса. Восстановить?");
constexpr int GroupProduction = 5 * ItemCodeBase;
const std::string Unit = "north_militia";
const char* const Cost = "4321";
const char* const Culture = "culture_east";
const QString CultureName = QStringLiteral("Рассветная");

int CulturesFile(const tKVDStructureData& data) {
  return StringFileOf(data, "Культуры");
}

// A unit's cost accepted with F2, and a string committed as its cell is left: two steps.
void TypeEdits(TEditorWindow& e) {
  e.ChooseUnit(Unit);
  ValueListEditor& costs = e.UnitGrid(GroupProduction);
  EnterValue(costs, RowOfCode(costs, ColumnRecruitCost), Cost);
  e.window.actPost->trigger();
  e.ShowStringFile(CulturesFile(*e.window.Data()));
  ValueListEditor& strings = e.StringGrid();
  EnterValue(strings, RowOfKey(strings, Culture), CultureName);
}

// The same edits, straight through the core.
void MakeEdits(tKVDStructureData& data) {
  data.Table(TableUnits).Row(UnitPosition(data, Unit)).Field(ColumnRecruitCost).SetText(Cost);
  data.StringFile(CulturesFile(data)).SetValue(Culture, FromQt(CultureName));
}

bool Edited(const tKVDStructureData& data) {
  return data.Table(TableUnits).Row(UnitPosition(data, Unit)).Field(ColumnRecruitCost).GetText() ==
             Cost &&
         ToQt(data.StringFile(CulturesFile(data)).ValueOf(Culture)) == CultureName;
}

std::filesystem::path RecoveryFile(const ProgramFolder& folder) {
  return folder.root / "Vorkant.recovery.kvt";
}

// The child: makes the edits in an editor on the folder, then waits to be killed.
int RunChild(int argc, char** argv, const std::filesystem::path& folder) {
  QApplication application(argc, argv);
  TEditorWindow e(folder);
  TypeEdits(e);
  const bool written =
      QTest::qWaitFor([&] { return std::filesystem::exists(e.window.RecoveryFile()); });
  for (const QString& message : e.dialogs.Messages) std::cerr << message.toStdString() << '\n';
  if (!written) {
    std::cerr << "no recovery patch after the edits\n";
    return 1;
  }
  std::cout << "ready" << std::endl;
  QTimer::singleShot(ChildLifetime, &application, [] { QCoreApplication::exit(2); });
  return application.exec();
}

// Runs the child on the folder until it is ready, then kills it as a crash would end it.
void EditAndKill(const ProgramFolder& folder) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {ChildEdit, QString::fromStdString(folder.root.string())});
  QVERIFY2(child.waitForStarted(StartTimeout), qPrintable(child.errorString()));
  QByteArray said;
  const QDeadlineTimer deadline(ReadyTimeout);
  while (!said.contains("ready\n") && child.state() == QProcess::Running &&
         !deadline.hasExpired()) {
    child.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    said += child.readAllStandardOutput();
  }
  child.kill(); // SIGKILL: nothing of the child's own ending runs
  QVERIFY(child.waitForFinished(KillTimeout));
  QVERIFY2(said.contains("ready\n"), child.readAllStandardError().constData());
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

// The folder the core saves from the game data, with the edits made when they are kept.
std::string DifferenceFromCore(const ProgramFolder& folder, const std::filesystem::path& saved,
                               bool edited) {
  auto data = CoreData(folder.game);
  if (edited) MakeEdits(*data);
  const std::filesystem::path expected = saved.string() + "-expected";
  data->SaveDirectory(expected);
  return FolderDifference(saved, expected);
}

} // namespace

class CrashRecoveryTest : public QObject {
  Q_OBJECT

private slots:
  void yesRestoresTheEditsAsOneUnsavedStep() {
    ProgramFolder folder;
    EditAndKill(folder);
    if (QTest::currentTestFailed()) return;
    QVERIFY(std::filesystem::exists(RecoveryFile(folder)));

    TEditorWindow e(folder.root, {TAnswer::Yes});
    QCOMPARE(e.window.RecoveryFile(), RecoveryFile(folder));
    QCOMPARE(e.dialogs.Messages, QStringList{RecoveryQuestion});
    QVERIFY(e.dialogs.Answers.empty());
    QVERIFY(Edited(*e.window.Data()));
    QVERIFY(e.window.windowTitle().startsWith('*'));
    QCOMPARE(e.window.History().Stack().count(), 1);
    std::string difference = DifferenceFromCore(folder, e.SaveDataAs("restored"), true);
    QVERIFY2(difference.empty(), difference.c_str());

    e.window.actUndo->trigger();
    QVERIFY(!Edited(*e.window.Data()));
    difference = DifferenceFromCore(folder, e.SaveDataAs("undone"), false);
    QVERIFY2(difference.empty(), difference.c_str());
  }

  void otherAnswersKeepThePatchAsideUnderATimedName_data() {
    QTest::addColumn<TAnswer>("answer");
    QTest::newRow("No") << TAnswer::No;
    QTest::newRow("Cancel") << TAnswer::Cancel;
  }

  void otherAnswersKeepThePatchAsideUnderATimedName() {
    QFETCH(TAnswer, answer);
    ProgramFolder folder;
    EditAndKill(folder);
    if (QTest::currentTestFailed()) return;
    const std::string patch = ReadAll(RecoveryFile(folder));

    TEditorWindow e(folder.root, {answer});
    QCOMPARE(e.dialogs.Messages, QStringList{RecoveryQuestion});
    QVERIFY(!std::filesystem::exists(RecoveryFile(folder)));
    const QStringList kept = QDir(QString::fromStdString(folder.root.string()))
                                 .entryList({QStringLiteral("*.recovery-*.kvt")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(ReadAll(folder.root / kept.front().toStdString()), patch);
    QVERIFY(!Edited(*e.window.Data()));
    QVERIFY(!e.window.windowTitle().startsWith('*'));
    QCOMPARE(e.window.History().Stack().count(), 0);
    const std::string difference = DifferenceFromCore(folder, e.SaveDataAs("game-data"), false);
    QVERIFY2(difference.empty(), difference.c_str());
  }
};

// QTEST_MAIN, but a child run edits and waits instead of testing.
int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == ChildEdit) return RunChild(argc, argv, argv[2]);
  QApplication application(argc, argv);
  application.setAttribute(Qt::AA_Use96Dpi, true);
  CrashRecoveryTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "CrashRecoveryTest.moc"
