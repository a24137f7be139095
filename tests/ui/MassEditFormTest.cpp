// The mass edit through the main window: the rule built in its window, the preview against the
// rows the core selects, the change applied as one step, saved, and undone to the very bytes.
#include "MassEditForm.h"

#include "EditorWindow.h"
#include "KVDFields.h"
#include "PTEFrame.h"
#include "QtText.h"
#include "TableEditorPage.h"
#include "UTEFrame.h"
#include "UnitColumns.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <set>

using namespace vorkant;

namespace {

// The name of a culture in the value list of the cultures column. The condition typed in the first
// test spells it the same way, so both must change together.
const std::string West = "west";

// A new value added as a user does it: the column (and element) picked, the value typed.
void AddValue(QDialog& form, int column, const QString& element, const QString& value) {
  // The column is found by the number kept as item data, so captions and their order may change. A
  // number the box lacks gives index -1, which leaves no column chosen.
  auto& columns = TEditorWindow::In<QComboBox>(form, "cbColumn");
  columns.setCurrentIndex(columns.findData(column));
  TEditorWindow::In<QComboBox>(form, "cbElement").setEditText(element);
  TEditorWindow::In<QLineEdit>(form, "edValue").setText(value);
  QTest::mouseClick(&TEditorWindow::In<QPushButton>(form, "btnAdd"), Qt::LeftButton);
}

// The rows named by the preview's lines (column 0), each once.
std::set<QString> PreviewRows(const QStringList& lines) {
  // A row with several changed values has a line for each, and the set folds them into one name.
  std::set<QString> rows;
  for (const QString& line : lines) rows.insert(line.section(QStringLiteral(" | "), 0, 0));
  return rows;
}

// The condition typed in the form, worked out a second time in plain C++ so that the preview has
// something independent to be held against. The position of the culture in the column's value list
// is the number of the set member. The cast throws if the column is not an enumeration set.
bool IsWesternCavalry(const tKVDTableRow& unit) {
  const auto& cultures = dynamic_cast<const tKVDEnumSet&>(unit.Field(ColumnCultures));
  const int west = unit.Field(ColumnCultures).ValueList()->IndexOfName(West);
  return UnitClass(unit) == ClassCavalry && cultures.HasMember(west);
}

} // namespace

class MassEditFormTest : public QObject {
  Q_OBJECT

private slots:
  void previewsTheRowsTheRuleSelectsAndUndoesAsOneStep() {
    TEditorWindow e;
    // Saved before the first edit, as the bytes the undo has to bring back.
    const auto original = e.SaveDataAs("original");
    // A second data set, loaded apart from the window's. It keeps the old values while the
    // window's table changes, so the loops below can compare before with after.
    const auto core = CoreData(DemoGame());
    const tKVDTable& units = core->Table(TableUnits);
    std::set<QString> expected;
    for (int r = 0; r < units.RowCount(); ++r)
      if (IsWesternCavalry(units.Row(r))) expected.insert(ToQt(units.RowName(r)));
    // With next to no rows selected, the comparisons below would pass while proving little.
    QVERIFY(expected.size() > 2);

    e.ShowUnits();
    // Queued before the action is triggered, because the form is filled, previewed and accepted
    // within trigger().
    e.dialogs.Fillers.push_back([](QDialog& form) {
      TEditorWindow::In<QLineEdit>(form, "edCondition")
          .setText(QStringLiteral("[Класс] == 1 && [Культуры:west]"));
      AddValue(form, ColumnRecruitCost, QString(), QStringLiteral("[Стоимость найма]*2"));
      AddValue(form, ColumnParameters, QStringLiteral("morale"),
               QStringLiteral("[Параметры:morale]+1"));
    });
    e.window.actMassEdit->trigger();
    QCOMPARE(e.dialogs.Previews.size(), size_t{1});
    const QStringList& preview = e.dialogs.Previews.front();
    QCOMPARE(PreviewRows(preview), expected);
    // Two values are changed in every selected row, so three units would give six lines. The set
    // compared above cannot show a missing or doubled line.
    QCOMPARE(preview.size(), static_cast<qsizetype>(2 * expected.size()));

    const tKVDTable& edited = e.window.Data()->Table(TableUnits);
    for (int r = 0; r < units.RowCount(); ++r) {
      const int cost = units.Row(r).Field(ColumnRecruitCost).IntValue();
      const bool changed = expected.contains(ToQt(units.RowName(r)));
      // A cost of 400 has to become 800 in a selected row and stay 400 in another.
      QCOMPARE(edited.Row(r).Field(ColumnRecruitCost).IntValue(), changed ? 2 * cost : cost);
      // The whole line is compared, so a stray change in any column of an unselected row is
      // caught.
      if (!changed) QCOMPARE(edited.Row(r).Format(), units.Row(r).Format());
    }
    // Both values in all the selected rows make a single entry, so one undo takes back the lot.
    QCOMPARE(e.window.History().Stack().count(), 1);

    const auto saved = CoreData(e.SaveDataAs("saved"));
    for (int r = 0; r < units.RowCount(); ++r)
      QCOMPARE(saved->Table(TableUnits).Row(r).Format(), edited.Row(r).Format());

    e.window.actUndo->trigger();
    QCOMPARE(QString::fromStdString(FolderDifference(e.SaveDataAs("undone"), original)), QString());
  }

  void offersTheListedRowsAndChangesNothingWhenCancelled() {
    TEditorWindow e;
    e.ShowUnits();
    auto& list = TEditorWindow::In<QTreeWidget>(*e.window.uteMain, "lvUnits");
    QVERIFY(list.actions().contains(e.window.actMassEdit));
    QVERIFY(TEditorWindow::In<QTreeWidget>(*e.window.pteMain, "lvProjectiles")
                .actions()
                .contains(e.window.actMassEdit));
    std::set<QString> listed;
    for (int r : e.window.uteMain->ListedRows())
      listed.insert(ToQt(e.window.Data()->Table(TableUnits).RowName(r)));
    // The list must show some of the units but not all, or the choice of listed rows could not be
    // told from that of the whole table.
    QVERIFY(!listed.empty() &&
            listed.size() < static_cast<size_t>(e.window.Data()->Table(TableUnits).RowCount()));
    const std::string before = e.window.Data()->Table(TableUnits).Row(0).Format();

    e.dialogs.Fillers.push_back([](QDialog& form) {
      TEditorWindow::In<QComboBox>(form, "cbRows").setCurrentIndex(1);
      AddValue(form, ColumnUpkeepCost, QString(), QStringLiteral("[Содержание]+1"));
    });
    // The form is turned down this time, yet its preview is still recorded and can be compared
    // with the list.
    e.dialogs.Acceptances.push_back(false);
    e.window.actMassEdit->trigger();
    QCOMPARE(PreviewRows(e.dialogs.Previews.front()), listed);
    QCOMPARE(e.window.Data()->Table(TableUnits).Row(0).Format(), before);
    // A cancelled form must not leave even an empty step to undo.
    QCOMPARE(e.window.History().Stack().count(), 0);

    e.ShowStrings();
    QVERIFY(!e.window.actMassEdit->isEnabled());
  }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source
// file, not in a header.
QTEST_MAIN(MassEditFormTest)
#include "MassEditFormTest.moc"
