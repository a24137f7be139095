/*
 * Drives a ValueListEditor in a real, active window and checks its rows, the editor each cell
 * opens, and the path of typed text into a cell. Typed text passes a Windows-1251 check, then the
 * validate handler, and only then becomes the cell's value; a refusal leaves the old value and
 * keeps or reopens the editor. Each test builds its own TGrid, so recorded calls and open editors
 * do not carry over. Moving the focus to the grid is how several tests end an edit, which is why
 * the window has to be active first.
 */
#include "ValueListEditor.h"

#include "Errors.h"
#include "GridTyping.h"
#include "QtText.h"
#include "TestDialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace vorkant;

namespace {

struct TCall {
  int Row;
  QString Key;
  QString Value;
};

// A shown grid of three rows whose handler records every call and refuses the value "плохо".
struct TGrid {
  ValueListEditor Grid;
  QList<TCall> Calls;

  TGrid() {
    Grid.AddRow("Урон", "5", 7);
    // 65538 is 65536 + 2, so a code cut to 16 bits would come back as 2 and fail the check of
    // Code(1).
    Grid.AddRow("Вид", "Стрела", 65538);
    Grid.AddRow("Модель", "bow.kmd", 9);
    Grid.SetValidateHandler(
        [this](ValueListEditor& sender, int row, const QString& key, const QString& value) {
          // A failed QCOMPARE returns from this lambda only, so the test goes on with the call
          // missing from Calls.
          QCOMPARE(&sender, &Grid);
          // Recorded before the throw, so refused values are counted too; an empty Calls therefore
          // proves that the handler was not reached.
          Calls << TCall{row, key, value};
          if (value == "плохо") throw EConvertError(FromQt("Так нельзя"));
        });
    Grid.resize(400, 200);
    Grid.show();
    Grid.activateWindow();
    if (!QTest::qWaitForWindowActive(&Grid)) qFatal("the grid's window does not become active");
  }

  // The view gives an open editor as the index widget of its cell, so null in the value column, 1,
  // means that the row is not being edited.
  bool Editing(int row) const { return Grid.indexWidget(Grid.model()->index(row, 1)) != nullptr; }
};

// Call it only once Editing(row) holds and the editor is a plain line: the cast is dereferenced
// unchecked, and a row with a pick list opens a combo box instead.
QLineEdit& EditorLine(const TGrid& g, int row) {
  return *qobject_cast<QLineEdit*>(g.Grid.indexWidget(g.Grid.model()->index(row, 1)));
}

} // namespace

class ValueListEditorTest : public QObject {
  Q_OBJECT

private slots:
  void RowsCarryKeysValuesAndCodes() {
    TGrid g;
    QCOMPARE(g.Grid.rowCount(), 3);
    QCOMPARE(g.Grid.Key(1), "Вид");
    QCOMPARE(g.Grid.Value(1), "Стрела");
    QCOMPARE(g.Grid.Code(1), 65538);
    g.Grid.SetKey(1, "Снаряд");
    QCOMPARE(g.Grid.Key(1), "Снаряд");
    g.Grid.ClearRows();
    QCOMPARE(g.Grid.rowCount(), 0);
  }

  void KeyColumnIsFixedAndReadOnlyRowsAreNotEdited() {
    TGrid g;
    QVERIFY(!(g.Grid.item(0, 0)->flags() & Qt::ItemIsEditable));
    // Asking for a key cell lands in the value column of the same row.
    g.Grid.setCurrentCell(0, 0);
    QCOMPARE(g.Grid.currentColumn(), 1);
    g.Grid.SetReadOnly(2, true);
    QVERIFY(g.Grid.IsReadOnly(2));
    // The expected warning has to be registered before the call that prints it; the test also
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
    QVERIFY(!OpenCell(g.Grid, 2));
    g.Grid.SetReadOnly(2, false);
    QVERIFY(OpenCell(g.Grid, 2));
  }

  void EditorFollowsTheRow() {
    TGrid g;
    // The space after the semicolon is the mask's blank character. It is also QLineEdit's default,
    // so inputMask() leaves it out and returns "#00000".
    g.Grid.SetEditMask(0, "#00000; ");
    g.Grid.SetPickList(1, {{"Нет", 0}, {"Стрела", 1}, {"Болт", 2}});
    auto* line = qobject_cast<QLineEdit*>(OpenCell(g.Grid, 0));
    QVERIFY(line);
    QCOMPARE(line->inputMask(), "#00000");
    auto* combo = qobject_cast<QComboBox*>(OpenCell(g.Grid, 1));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), "Болт");
    QCOMPARE(combo->currentText(), "Стрела");
    auto* plain = qobject_cast<QLineEdit*>(OpenCell(g.Grid, 2));
    QVERIFY(plain);
    QVERIFY(plain->inputMask().isEmpty());
  }

  void PickListMatchesTheFirstEntryWithoutLetterCase() {
    TGrid g;
    QVERIFY(!g.Grid.HasPickList(1));
    // The ordinals differ from the positions on purpose: "Болт" stands at position 2 but has
    // ordinal 6. "СТРЕЛА" fits both ordinal 4 and ordinal 5, and the earlier entry wins.
    g.Grid.SetPickList(1, {{"Стрела", 4}, {"стрела", 5}, {"Болт", 6}});
    QVERIFY(g.Grid.HasPickList(1));
    QCOMPARE(g.Grid.PickOrdinal(1, "СТРЕЛА"), 4);
    QCOMPARE(g.Grid.PickOrdinal(1, "Ядро"), std::nullopt);
    QCOMPARE(g.Grid.PickText(1, 6), "Болт");
    QCOMPARE(g.Grid.PickText(1, 0), std::nullopt);
  }

  void ChosenPickEntryCountsAsAnEdit() {
    TGrid g;
    g.Grid.SetPickList(1, {{"Нет", 0}, {"Стрела", 1}});
    auto* combo = qobject_cast<QComboBox*>(OpenCell(g.Grid, 1));
    QVERIFY(combo);
    // Setting the index from code does not emit activated, so the signal is emitted by hand to
    // stand for a user's choice; the focus change then ends the edit.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    g.Grid.setFocus();
    QCOMPARE(g.Calls.size(), 1);
    QCOMPARE(g.Grid.Value(1), "Нет");
  }

  // The drop-down completes what is typed, which leaves its line unmodified; an entry typed is
  // taken all the same, the first one too, and the entry the cell shows is no edit.
  void TypedPickEntryIsAnEditUnlessShown_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("ordinal");
    QTest::newRow("the first entry") << "Нет" << true << 0;
    QTest::newRow("another entry") << "Болт" << true << 2;
    QTest::newRow("the first entry in small letters") << "нет" << true << 0;
    QTest::newRow("the entry shown") << "Стрела" << false << 1;
  }

  void TypedPickEntryIsAnEditUnlessShown() {
    QFETCH(QString, typed);
    QFETCH(bool, edited);
    TGrid g;
    g.Grid.SetPickList(1, {{"Нет", 0}, {"Стрела", 1}, {"Болт", 2}});
    EnterValue(g.Grid, 1, typed);
    QCOMPARE(g.Calls.size(), edited ? 1 : 0);
    QCOMPARE(g.Grid.IsModified(1), edited);
    // Compares ordinals rather than texts, so "нет" may be stored in either letter case. A value
    // that fits no entry gives -1, which no data row expects.
    QTEST(g.Grid.PickOrdinal(1, g.Grid.Value(1)).value_or(-1), "ordinal");
  }

  void OnlyAModifiedCellIsValidated() {
    TTestDialogs dialogs;
    TGrid g;
    QWidget* editor = OpenCell(g.Grid, 0);
    QVERIFY(editor);
    g.Grid.setFocus(); // left unchanged
    QVERIFY(g.Calls.isEmpty());
    QVERIFY(!g.Grid.IsModified(0));

    EnterValue(g.Grid, 0, "12");
    QCOMPARE(g.Calls.size(), 1);
    QCOMPARE(g.Calls[0].Row, 0);
    QCOMPARE(g.Calls[0].Key, "Урон");
    QCOMPARE(g.Calls[0].Value, "12");
    QCOMPARE(g.Grid.Value(0), "12");
    QVERIFY(g.Grid.IsModified(0));
    QVERIFY(dialogs.Messages.isEmpty());

    // A value set by the program clears the modified mark that the typed "12" left.
    g.Grid.SetValue(0, "5");
    QVERIFY(!g.Grid.IsModified(0));
  }

  // The refused text waits in the reopened editor to be mended; the cell keeps its value.
  void RefusedTextIsEditedAgainAndTheCellKeepsItsValue() {
    TTestDialogs dialogs;
    TGrid g;
    EnterValue(g.Grid, 0, "плохо");
    QCOMPARE(dialogs.Messages, QStringList{"Так нельзя"});
    QCOMPARE(g.Grid.Value(0), "5");
    QVERIFY(!g.Grid.IsModified(0));
    // The editor is reopened later, from the event loop, so the test has to wait for it instead of
    // checking at once.
    QTRY_VERIFY(g.Editing(0));
    QCOMPARE(g.Grid.currentRow(), 0);
    QCOMPARE(EditorLine(g, 0).text(), "плохо");

    // Leaving it unchanged checks it again.
    g.Grid.setFocus();
    QCOMPARE(g.Calls.size(), 2);
    QCOMPARE(dialogs.Messages.size(), 2);

    // The second refusal schedules another reopening; typing starts only after it has happened.
    QTRY_VERIFY(g.Editing(0));
    EnterValue(g.Grid, 0, "9");
    QCOMPARE(dialogs.Messages.size(), 2);
    QCOMPARE(g.Grid.Value(0), "9");

    // Escape gives the refused text up: the cell shows its value.
    EnterValue(g.Grid, 0, "плохо");
    QTRY_VERIFY(g.Editing(0));
    // The key goes to the editor itself. The value left is "9", the last one accepted, and not the
    // "5" the row began with.
    QTest::keyClick(g.Grid.indexWidget(g.Grid.model()->index(0, 1)), Qt::Key_Escape);
    QVERIFY(!g.Editing(0));
    QCOMPARE(g.Grid.Value(0), "9");
  }

  void CharacterOutsideWindows1251IsRefusedBeforeTheHandler() {
    TTestDialogs dialogs;
    TGrid g;
    // "€" has a Windows-1251 code and "中" has none, so the message must name the second of the two
    // and not simply the first character outside ASCII.
    EnterValue(g.Grid, 2, QString::fromUtf8("bow€中.kmd"));
    QCOMPARE(dialogs.Messages,
             QStringList{"Поле «Модель»: символ «中» (U+4E2D) нельзя записать в кодировке "
                         "Windows-1251"});
    QVERIFY(g.Calls.isEmpty());
    QCOMPARE(g.Grid.Value(2), "bow.kmd");
    QCOMPARE(g.Grid.Value(0), "5");
    QTRY_VERIFY(g.Editing(2));
    QCOMPARE(EditorLine(g, 2).text(), QString::fromUtf8("bow€中.kmd"));
  }

  void FinishEditRaisesTheRefusalAndKeepsTheEdit() {
    TTestDialogs dialogs;
    TGrid g;
    QWidget* editor = OpenCell(g.Grid, 0);
    TypeText(*editor, "плохо");
    // Here the refusal reaches the caller as an exception, with no dialog, and the same editor
    // stays open with its text.
    QVERIFY_THROWS_EXCEPTION(EConvertError, g.Grid.FinishEdit());
    QVERIFY(dialogs.Messages.isEmpty());
    QVERIFY(g.Editing(0));

    // Selecting everything makes "8" replace the refused text instead of being added to it.
    qobject_cast<QLineEdit*>(editor)->selectAll();
    TypeText(*editor, "8");
    g.Grid.FinishEdit();
    QVERIFY(!g.Editing(0));
    QCOMPARE(g.Grid.Value(0), "8");
    QVERIFY(g.Grid.IsModified(0));
  }

  void RefillDropsAnOpenEditUnread() {
    TTestDialogs dialogs;
    TGrid g;
    QWidget* editor = OpenCell(g.Grid, 0);
    TypeText(*editor, "77");
    // Setting the value inside an update closes the editor without reading it: "77" reaches
    // neither the handler nor the cell.
    g.Grid.BeginUpdate();
    g.Grid.SetValue(0, "6");
    g.Grid.EndUpdate();
    QVERIFY(!g.Editing(0));
    QCOMPARE(g.Grid.Value(0), "6");
    QVERIFY(g.Calls.isEmpty());

    // A cell scheduled to be edited again is forgotten by a refill.
    EnterValue(g.Grid, 0, "плохо");
    g.Grid.ClearRows();
    // The new row takes the place of the refused one, so a reopening still pending for row 0 would
    // find a cell to open; qWait lets the event loop run it.
    g.Grid.AddRow("Урон", "1");
    QTest::qWait(0);
    QVERIFY(!g.Editing(0));
  }

  void EditingCanBeSwitchedOff() {
    TGrid g;
    g.Grid.SetEditingEnabled(false);
    QTest::keyClick(&g.Grid, Qt::Key_5);
    QVERIFY(!g.Editing(g.Grid.currentRow()));
    g.Grid.SetEditingEnabled(true);
    // Puts the current cell on a value, so that the same key that did nothing before now has a
    // cell to open.
    g.Grid.setCurrentCell(0, 1);
    QTest::keyClick(&g.Grid, Qt::Key_5);
    QVERIFY(g.Editing(0));
  }

  // The titles' divider widens the key column; the titles are no row.
  void TitlesNameTheColumnsAndLetTheKeyColumnWiden() {
    TGrid g;
    QVERIFY(!g.Grid.horizontalHeader()->isHidden());
    QCOMPARE(g.Grid.horizontalHeaderItem(0)->text(), "Параметр");
    QCOMPARE(g.Grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    g.Grid.SetTitles("Ключ", "Текст");
    QCOMPARE(g.Grid.horizontalHeaderItem(1)->text(), "Текст");
    QCOMPARE(g.Grid.rowCount(), 3);
    QCOMPARE(g.Grid.Key(0), "Урон");
  }
};

// The test class declares Q_OBJECT in a .cpp file, so its moc output has to be included after the
// class.
QTEST_MAIN(ValueListEditorTest)
#include "ValueListEditorTest.moc"
