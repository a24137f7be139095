// The changes of the data against the base data, in their window and before a patch is applied:
// edits typed into the pages are listed with their base texts, a double click shows the place,
// and a patch that would replace unsaved edits says so and may be declined.
#include "ChangesForm.h"

#include "EditorWindow.h"
#include "GridTyping.h"
#include "KVDStruc.h"
#include "LocEditFrame.h"
#include "QtText.h"
#include "TREFrame.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "ValueListEditor.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vorkant;

namespace {

constexpr int GroupProduction = 5 * ItemCodeBase;
const std::string Unit = "north_militia";
const std::string OtherUnit = "north_spearmen";

QString Cost(const tKVDStructureData& data, const std::string& unit) {
  return ToQt(data.Table(TableUnits).Row(UnitPosition(data, unit)).CellText(ColumnRecruitCost));
}

void SetCost(TEditorWindow& e, const std::string& unit, const QString& cost) {
  e.ChooseUnit(unit);
  ValueListEditor& grid = e.UnitGrid(GroupProduction);
  EnterValue(grid, RowOfCode(grid, ColumnRecruitCost), cost);
  e.window.actPost->trigger();
}

// The first string of the cultures file, given a new text in its grid; returns its key.
QString EditFirstString(TEditorWindow& e, const QString& text) {
  e.ShowStringFile(StringFileOf(*e.window.Data(), "Культуры"));
  ValueListEditor& grid = e.StringGrid();
  EnterValue(grid, 0, text);
  return grid.Key(0);
}

QStringList Lines(const QTreeWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
      texts << list.topLevelItem(i)->text(column);
    lines << texts.join(" | ");
  }
  return lines;
}

// As a user does it: the first click chooses the line, the second opens it.
void DoubleClick(QTreeWidget& list, int line) {
  const QPoint place = list.visualItemRect(list.topLevelItem(line)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, place);
}

QString UnitsPage(const TEditorWindow& e) {
  return e.window.Pages()->tabText(e.window.Pages()->indexOf(e.window.uteMain));
}
QString StringsPage(const TEditorWindow& e) {
  return e.window.Pages()->tabText(e.window.Pages()->indexOf(e.window.leMain));
}

} // namespace

class ChangesFormTest : public QObject {
  Q_OBJECT

private slots:
  void listsTheEditsAgainstTheBaseAndShowsEachPlace() {
    TEditorWindow e;
    const QString baseCost = Cost(*e.window.Data(), Unit);
    SetCost(e, Unit, "4321");
    const QString key = EditFirstString(e, "Новая культура");
    e.window.actShowChanges->trigger();
    auto* window = e.window.findChild<TfmChanges*>();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    auto& list = TEditorWindow::In<QTreeWidget>(*window, "lvChanges");
    const QStringList lines = Lines(list);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(
        lines[0],
        QString("%1 | north_militia | Стоимость найма | %2 | 4321").arg(UnitsPage(e), baseCost));
    QVERIFY2(lines[1].startsWith(QString("%1 | %2 |  | ").arg(StringsPage(e), key)),
             qPrintable(lines[1]));
    QVERIFY(lines[1].endsWith(" | Новая культура"));

    // The filter keeps the lines holding its text.
    TEditorWindow::In<QLineEdit>(*window, "edFilter").setText("militia");
    QVERIFY(!list.topLevelItem(0)->isHidden());
    QVERIFY(list.topLevelItem(1)->isHidden());
    TEditorWindow::In<QLineEdit>(*window, "edFilter").clear();

    // Shown from another unit and another page: the unit, with its cost row current.
    e.ChooseUnit(OtherUnit);
    e.ShowStrings();
    DoubleClick(list, 0);
    QCOMPARE(e.window.Pages()->currentWidget(), e.window.uteMain);
    ValueListEditor& grid = e.UnitGrid(GroupProduction);
    QCOMPARE(grid.currentRow(), RowOfCode(grid, ColumnRecruitCost));
    QCOMPARE(grid.Value(grid.currentRow()), QStringLiteral("4321"));
    QVERIFY(grid.isVisible());

    DoubleClick(list, 1);
    QCOMPARE(e.window.Pages()->currentWidget(), e.window.leMain);
    ValueListEditor& strings = TEditorWindow::In<ValueListEditor>(*e.window.leMain, "vleStrings");
    QCOMPARE(strings.Key(strings.currentRow()), key);
  }

  void aPatchIsShownBeforeItIsAppliedAndMayBeDeclined() {
    TEditorWindow e;
    auto edited = CoreData(e.folder.game);
    edited->Table(TableUnits)
        .Row(UnitPosition(*edited, Unit))
        .Field(ColumnRecruitCost)
        .SetText("555");
    edited->Table(TableUnits)
        .Row(UnitPosition(*edited, OtherUnit))
        .Field(ColumnRecruitCost)
        .SetText("777");
    const auto patch = e.folder.root / "mod.kvt";
    edited->SavePatch(e.folder.game, patch, nullptr);
    SetCost(e, Unit, "4321");
    const QString undo = e.window.actUndo->text();

    e.dialogs.Files = {QString::fromStdString(patch.string())};
    e.dialogs.Acceptances = {false};
    e.window.actApplyPatch->trigger();
    QCOMPARE(e.dialogs.Previews.size(), size_t{1});
    QCOMPARE(e.dialogs.Previews[0].size(), 2);
    QCOMPARE(e.dialogs.Previews[0][0],
             QString("%1 | north_militia | Стоимость найма | 4321 | 555").arg(UnitsPage(e)));
    QCOMPARE(e.dialogs.PreviewNotes[0],
             QStringLiteral("Патч заменит несохранённые изменения: 1 (выделены цветом)"));
    // Declined: nothing changed, no step was made.
    QCOMPARE(Cost(*e.window.Data(), Unit), QStringLiteral("4321"));
    QCOMPARE(Cost(*e.window.Data(), OtherUnit), Cost(*CoreData(e.folder.game), OtherUnit));
    QCOMPARE(e.window.actUndo->text(), undo);

    e.dialogs.Files = {QString::fromStdString(patch.string())};
    e.dialogs.Acceptances = {true};
    e.window.actApplyPatch->trigger();
    QCOMPARE(Cost(*e.window.Data(), Unit), QStringLiteral("555"));
    QCOMPARE(Cost(*e.window.Data(), OtherUnit), QStringLiteral("777"));
    QCOMPARE(e.window.actUndo->text(), QStringLiteral("Отменить применение патча «mod.kvt»"));

    // A patch loaded onto the base data is shown against the base data; declined, the data
    // stays as it was.
    e.dialogs.Answers = {TAnswer::No}; // the unsaved edits go
    e.dialogs.Files = {QString::fromStdString(patch.string())};
    e.dialogs.Acceptances = {false};
    e.window.actLoadPatch->trigger();
    QCOMPARE(e.dialogs.Previews.size(), size_t{3});
    QVERIFY2(e.dialogs.Previews[2][0].endsWith(" | 555"), qPrintable(e.dialogs.Previews[2][0]));
    QCOMPARE(e.dialogs.PreviewNotes[2], QString());
    QCOMPARE(Cost(*e.window.Data(), Unit), QStringLiteral("555"));
  }
};

QTEST_MAIN(ChangesFormTest)
#include "ChangesFormTest.moc"
