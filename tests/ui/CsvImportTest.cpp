// "Экспорт в CSV..." and "Импорт из CSV..." through the main window on the demo game: a cell
// changed in the exported file is one step that a save writes into that cell alone and one undo
// takes back byte for byte; a refused file is listed in the panel of problems and changes
// nothing.
#include "Codec.h"
#include "EditorWindow.h"
#include "MainForm.h"
#include "TestDialogs.h"

#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace vorkant;

namespace {

// Exports the tables through the menu into the program folder and changes the exported units
// file: the first occurrence of from becomes to. Returns that file.
QString ExportedUnitsWith(TEditorWindow& e, const std::string& from, const std::string& to) {
  e.dialogs.Folders.push_back(e.folder.Path("csv"));
  e.window.actExportCsv->trigger();
  const std::filesystem::path units = e.folder.root / "csv" / "ab_units.csv";
  std::string bytes = ReadAll(units);
  const size_t at = bytes.find(from);
  if (at == std::string::npos) qFatal("%s is not in the file", from.c_str());
  WriteAll(units, bytes.replace(at, from.size(), to));
  return QString::fromStdString(units.string());
}

} // namespace

class CsvImportTest : public QObject {
  Q_OBJECT

private slots:
  void ImportIsOneStepThatChangesThatCellAlone();
  void RefusedImportIsListedAndChangesNothing();
};

void CsvImportTest::ImportIsOneStepThatChangesThatCellAlone() {
  TEditorWindow e;
  const std::filesystem::path before = e.SaveDataAs("before");
  e.dialogs.Files.push_back(ExportedUnitsWith(e,
                                              "\"north_militia\",\"north_militia\",\"0\",\"120\"",
                                              "\"north_militia\",\"north_militia\",\"0\",\"150\""));
  e.window.actImportCsv->trigger();
  QCOMPARE(e.dialogs.Messages, QStringList());
  QCOMPARE(e.window.History().Stack().count(), 1);
  QCOMPARE(e.window.actUndo->text(), QStringLiteral("Отменить импорт из CSV «ab_units.csv»"));

  const std::filesystem::path expected = e.folder.root / "expected";
  std::filesystem::copy(before, expected, std::filesystem::copy_options::recursive);
  const std::filesystem::path units = expected / "data" / "ab_units.txt";
  std::string bytes = ReadAll(units);
  bytes.replace(bytes.find("north_militia\t0\t120\t"), 20, "north_militia\t0\t150\t");
  WriteAll(units, bytes);
  QCOMPARE(QString::fromStdString(FolderDifference(e.SaveDataAs("imported"), expected)), QString());

  e.window.actUndo->trigger();
  QCOMPARE(QString::fromStdString(FolderDifference(e.SaveDataAs("undone"), before)), QString());
}

void CsvImportTest::RefusedImportIsListedAndChangesNothing() {
  TEditorWindow e;
  const std::filesystem::path before = e.SaveDataAs("before");
  e.dialogs.Files.push_back(
      ExportedUnitsWith(e, "\"north_militia\",\"north_militia\",\"0\",\"120\"",
                        "\"north_militia\",\"north_militia\",\"0\",\"much\""));
  e.window.actImportCsv->trigger();
  QCOMPARE(e.window.History().Stack().count(), 0);
  auto& problems = TEditorWindow::In<QTreeWidget>(e.window, "lvProblems");
  QVERIFY(problems.isVisible());
  QCOMPARE(problems.topLevelItemCount(), 1);
  QCOMPARE(problems.topLevelItem(0)->text(3),
           QStringLiteral("row \"north_militia\", column 2 \"Стоимость найма\": \"much\" does not "
                          "convert to Целое число"));
  QVERIFY(e.window.statusBar()->currentMessage().startsWith("Импорт из CSV отклонён"));
  QCOMPARE(QString::fromStdString(FolderDifference(e.SaveDataAs("kept"), before)), QString());
}

QTEST_MAIN(CsvImportTest)
#include "CsvImportTest.moc"
