// "Проверить данные" (F7) and the panel of problems, through the main window on the demo game:
// the problems of the data as edited, sorting and filtering them, a double-click showing a
// problem's missile weapon with the control of its cell focused, and a load that fails offering
// the full diagnosis of its folder.
#include "Codec.h"
#include "EditorWindow.h"
#include "KVDEdits.h"
#include "MainForm.h"
#include "PTEFrame.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "ValueListEditor.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace vorkant;

namespace {

// Replaces the first occurrence of from in the file.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string bytes = ReadAll(file);
  const size_t at = bytes.find(from);
  if (at == std::string::npos) qFatal("%s is not in the file", from.c_str());
  WriteAll(file, bytes.replace(at, from.size(), to));
}

// The demo game with two problems that do not keep it from loading: a missile weapon's model cell
// is the unchanged mark of patches (which a patch cannot carry), and a unit lacks its plural
// name.
void AddWarnings(const std::filesystem::path& game) {
  Replace(game / "data" / "ab_missiles.txt", "models\\missiles\\heavy_javelin.kmd",
          std::string(UnchangedMarker));
  const std::filesystem::path names = game / "data" / "text" / "unit_names.txt";
  const std::string bytes = ReadAll(names);
  const size_t key = bytes.find("[\"north_militia_Plural\"]");
  const size_t next = bytes.find("\r\n[", key);
  WriteAll(names, bytes.substr(0, key) + bytes.substr(next + 2));
}

QTreeWidget& ProblemList(const TfmMain& window) {
  return TEditorWindow::In<QTreeWidget>(window, "lvProblems");
}

// The texts of the listed problems that are shown, in the list's order.
QStringList ShownTexts(const TfmMain& window) {
  QStringList texts;
  QTreeWidget& list = ProblemList(window);
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (!list.topLevelItem(i)->isHidden()) texts << list.topLevelItem(i)->text(3);
  return texts;
}

// A double-click as a person gives it: the view takes the second click for the item the first
// one pressed.
void DoubleClick(QTreeWidget& list, QTreeWidgetItem& item) {
  const QPoint at = list.visualItemRect(&item).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class DiagnosisTest : public QObject {
  Q_OBJECT

private slots:
  void CheckListsTheProblemsAndShowsTheirPlace();
  void FailedLoadOffersTheFullDiagnosis();
};

void DiagnosisTest::CheckListsTheProblemsAndShowsTheirPlace() {
  ProgramFolder made;
  AddWarnings(made.game);
  TEditorWindow editor(made.root);
  TfmMain& window = editor.window;
  auto& panel = TEditorWindow::In<QDockWidget>(window, "dwDiagnosis");
  QVERIFY(!panel.isVisible());

  QTest::keyClick(&window, Qt::Key_F7);
  QVERIFY(panel.isVisible());
  QCOMPARE(window.statusBar()->currentMessage(),
           QStringLiteral("Проверка данных: ошибок 0, предупреждений 2"));
  const QString noPlural =
      QStringLiteral("unit \"north_militia\" has no string \"north_militia_Plural\" in "
                     "unit_names.txt");
  const QString marked =
      QStringLiteral("row \"heavy_javelin\", column 9: the text \"№\" is the unchanged mark of "
                     "patches; a patch cannot carry a change of it");
  QCOMPARE(ShownTexts(window), QStringList({marked, noPlural})); // by file and line
  QTreeWidget& list = ProblemList(window);
  QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("предупреждение"));
  QCOMPARE(list.topLevelItem(0)->text(1), QStringLiteral("data/ab_missiles.txt"));

  // Two clicks on the header of the texts sort by them, the second in reverse.
  QHeaderView& header = *list.header();
  const QPoint textHeader(header.sectionViewportPosition(3) + 5, header.height() / 2);
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, textHeader);
  QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, textHeader);
  QCOMPARE(ShownTexts(window), QStringList({noPlural, marked}));

  auto& filter = TEditorWindow::In<QLineEdit>(window, "edProblemFilter");
  QTest::keyClicks(&filter, "JAVELIN");
  QCOMPARE(ShownTexts(window), QStringList({marked}));

  DoubleClick(list, *list.topLevelItem(1));
  // The place is shown once the clicks are over, so that the focus stays where it is put.
  QTRY_COMPARE(window.Pages()->currentWidget(), static_cast<QWidget*>(window.pteMain));
  auto& projectiles = TEditorWindow::In<QTreeWidget>(*window.pteMain, "lvProjectiles");
  QCOMPARE(projectiles.currentItem()->data(0, Qt::UserRole).toInt(), 2);
  auto* grid = qobject_cast<ValueListEditor*>(QApplication::focusWidget());
  QVERIFY(grid);
  QCOMPARE(grid->Key(grid->currentRow()), QStringLiteral("Модель"));
  QCOMPARE(grid->Value(grid->currentRow()), QStringLiteral("№"));
}

void DiagnosisTest::FailedLoadOffersTheFullDiagnosis() {
  TEditorWindow editor;
  const std::filesystem::path broken = editor.folder.root / "broken";
  std::filesystem::copy(DemoGame(), broken, std::filesystem::copy_options::recursive);
  Replace(broken / "data" / "ab_units.txt", "north_militia\t0\t120", "north_militia\tzero\t120");
  Replace(broken / "data" / "ab_units.txt", "north_spearmen\t0\t200", "north_spearmen\t0\tmany");
  editor.dialogs.Folders.push_back(QString::fromStdString(broken.string()));

  editor.window.actLoadData->trigger();
  QCOMPARE(editor.dialogs.Messages.size(), 1);
  QVERIFY(editor.dialogs.Messages.last().startsWith(
      QStringLiteral("Ошибка преобразования данных игры")));
  QCOMPARE(editor.window.GameDirectory(), editor.folder.game); // the data stays
  auto& offer = TEditorWindow::In<QPushButton>(editor.window, "btnOffer");
  QVERIFY(offer.isVisible());
  QCOMPARE(offer.text(),
           QStringLiteral("Показать все ошибки папки ") + QString::fromStdString(broken.string()));
  QVERIFY(ShownTexts(editor.window).isEmpty());
  QTest::mouseClick(&offer, Qt::LeftButton);
  QVERIFY(!offer.isVisible());
  QCOMPARE(ShownTexts(editor.window),
           QStringList({QStringLiteral("row \"north_militia\", column 1 \"Класс\": \"zero\" does "
                                       "not convert to Целое число"),
                        QStringLiteral("row \"north_spearmen\", column 2 \"Стоимость найма\": "
                                       "\"many\" does not convert to Целое число")}));
  QCOMPARE(editor.window.statusBar()->currentMessage(),
           QStringLiteral("Проверка данных: ошибок 2, предупреждений 0"));
}

QTEST_MAIN(DiagnosisTest)
#include "DiagnosisTest.moc"
