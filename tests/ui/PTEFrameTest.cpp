/*
 * Drives the missile weapons page through its list and grid, and checks what the grid shows
 * against what the table behind it holds. The fixture loads the demo game, binds the frame to it
 * and waits for its window. A typed value stays in the grid until it is committed, dropped, or
 * settled by the question asked when the list moves to another row. Answers to that question are
 * queued beforehand in the test dialogs, which also record each message. Tests that load other
 * data edit a temporary copy of the demo game, then bind the frame again.
 */
#include "PTEFrame.h"

#include "GridTyping.h"
#include "KVDStruc.h"
#include "ProjEditFrame.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "ValueListEditor.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace vorkant;

namespace {

const char* const Question = "Данные оружия изменены. Принять изменения?";

// Positions of fields in the table's rows. Grid rows are found by caption instead, so the two
// kinds of number must not be mixed.
enum : int { ColumnDamage = 2, ColumnSpeed = 4 };

// A copy of the demo game whose missile table has one text replaced.
// A copy of the demo game whose missile table edit changed.
std::filesystem::path EditedDemo(const QTemporaryDir& dir,
                                 const std::function<void(std::string&)>& edit) {
  // The temporary directory itself becomes the game folder, so the caller has to keep it alive as
  // long as the path is used.
  const std::filesystem::path root = dir.path().toStdString();
  std::filesystem::copy(VORKANT_DATA "/demo-game", root, std::filesystem::copy_options::recursive);
  const std::filesystem::path missiles = root / "data" / "ab_missiles.txt";
  // Read and written in binary, so that line ends and the Windows-1251 bytes pass through
  // unchanged apart from the edit.
  std::stringstream text;
  text << std::ifstream(missiles, std::ios::binary).rdbuf();
  std::string bytes = text.str();
  edit(bytes);
  // The unnamed stream closes at the end of this statement, so the file is complete before a test
  // loads it.
  std::ofstream(missiles, std::ios::binary | std::ios::trunc) << bytes;
  return root;
}

size_t Find(const std::string& bytes, const std::string& text) {
  const size_t at = bytes.find(text);
  // Ends the run with a clear message when the demo table no longer holds the text, instead of
  // passing npos on to the replace or erase of the callers.
  if (at == std::string::npos) qFatal("the missile table has no %s", text.c_str());
  return at;
}

std::filesystem::path DemoCopy(const QTemporaryDir& dir, const std::string& from,
                               const std::string& to) {
  return EditedDemo(dir,
                    [&](std::string& bytes) { bytes.replace(Find(bytes, from), from.size(), to); });
}

// The demo game with its missile table ending after the row that begins with lastKept.
std::filesystem::path ShorterDemo(const QTemporaryDir& dir, const std::string& lastKept) {
  // Looks for the first line end after the row's text and erases from the byte behind it, so the
  // last row kept still ends with its newline.
  return EditedDemo(
      dir, [&](std::string& bytes) { bytes.erase(bytes.find('\n', Find(bytes, lastKept)) + 1); });
}

// The demo data set on the missile weapons page, shown and active, as after start-up.
struct TProjectiles {
  // The order of the members matters: the data is built before the frame that is bound to it and
  // destroyed after it, and the references below point at children of the frame.
  tKVDStructureData Data{VORKANT_DATA "/kvdstruc.ini"};
  TProjectileTableEditor Frame;
  QTreeWidget& List = *Frame.findChild<QTreeWidget*>("lvProjectiles");
  TProjectileEditor& Editor = *Frame.findChild<TProjectileEditor*>("peMain");
  ValueListEditor& Grid = Editor.Grid();

  TProjectiles() {
    Data.LoadDirectory(VORKANT_DATA "/demo-game");
    Refresh();
    Frame.resize(900, 600);
    Frame.show();
    if (!QTest::qWaitForWindowActive(&Frame)) qFatal("the frame's window does not become active");
  }

  // What the main window does after every load.
  void Refresh() {
    // Loading alone does not tell the frame of new rows. It has to be bound before the list is
    // rebuilt from the data.
    Frame.BindData(Data);
    Frame.RebuildList();
  }

  // Changing the current item sends the same signal as a click on another line, so the frame goes
  // through its usual steps for leaving a row.
  void Choose(int item) { List.setCurrentItem(List.topLevelItem(item)); }
  QString Shown(const QString& caption) const { return Grid.Value(RowOfKey(Grid, caption)); }
  void Enter(const QString& caption, const QString& text) {
    EnterValue(Grid, RowOfKey(Grid, caption), text);
  }
  // Reads the table, not the grid, which is how the tests tell a committed value from one merely
  // typed.
  QString TableText(int row, int column) {
    return ToQt(Data.Table(TableProjectiles).Row(row).Field(column).GetText());
  }
};

} // namespace

class PTEFrameTest : public QObject {
  Q_OBJECT

private slots:
  void TheFirstProjectileIsShownAfterBinding() {
    TProjectiles p;
    QCOMPARE(p.List.topLevelItemCount(), 26);
    QCOMPARE(p.List.headerItem()->text(0), "Название");
    // The list shows the name for display, while the grid's field of the same caption holds the
    // internal one: this item is "javelin" there.
    QCOMPARE(p.List.topLevelItem(1)->text(0), "Дротик");
    QCOMPARE(p.List.currentItem(), p.List.topLevelItem(0));
    QVERIFY(p.Editor.isEnabled());
    QCOMPARE(p.Grid.rowCount(), 14);
    QCOMPARE(p.Shown("Название"), "none");
    QCOMPARE(p.Shown("Ключ названия"), "missile_none");
  }

  // One projectile covers the kinds of row: an enumeration offers a pick list, an integer has an
  // input mask, a real number can be edited, and the texts are read-only.
  void GridRowsFollowTheColumnTypes() {
    TProjectiles p;
    p.Choose(9); // fire_arrow
    QCOMPARE(p.Shown("Вид"), "Зажигательный снаряд");
    QCOMPARE(p.Grid.PickList(RowOfKey(p.Grid, "Вид")).size(), 8);
    QCOMPARE(p.Grid.EditMask(RowOfKey(p.Grid, "Урон")), IntegerMask);
    QVERIFY(!p.Grid.IsReadOnly(RowOfKey(p.Grid, "Точность")));
    for (const char* readOnly : {"Название", "Эффекты", "Модель", "Траектория", "Примечание"})
      QVERIFY2(p.Grid.IsReadOnly(RowOfKey(p.Grid, readOnly)), readOnly);
    // The quotation marks are part of the stored text and are shown with it.
    QCOMPARE(p.Shown("Эффекты"), "\"fire, fear\"");
  }

  void BrowsingWithoutEditsAsksNothing() {
    TTestDialogs dialogs;
    TProjectiles p;
    // Starts at 1 because item 0 is current already.
    for (int item = 1; item < p.List.topLevelItemCount(); ++item) p.Choose(item);
    QVERIFY(dialogs.Messages.isEmpty());
    QCOMPARE(p.Shown("Название"), "harpoon");
  }

  void LetterTypedIntoAnIntegerCellIsRefusedByTheMask() {
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    // The mask drops the letter and lets the digits through, so "1x2" arrives as 12 and converts
    // without an error.
    p.Enter("Урон", "1x2");
    QCOMPARE(p.Shown("Урон"), "12");
    p.Frame.CommitRow();
    QCOMPARE(p.TableText(1, ColumnDamage), "12");
    QVERIFY(dialogs.Messages.isEmpty());
  }

  // The javelin has damage 5 and gets 9 typed in, and the heavy javelin has 7. Yes puts 9 in the
  // table and moves on, No leaves 5 and moves on, and Cancel leaves 5 in the table with the
  // javelin and its typed 9 still in the grid.
  void EditedProjectileLeftAsksTheQuestion_data() {
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<QString>("tableDamage");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownDamage");
    QTest::newRow("Yes stores") << TAnswer::Yes << "9"
                                << "heavy_javelin"
                                << "7";
    QTest::newRow("No drops") << TAnswer::No << "5"
                              << "heavy_javelin"
                              << "7";
    QTest::newRow("Cancel stays") << TAnswer::Cancel << "5"
                                  << "javelin"
                                  << "9";
  }

  void EditedProjectileLeftAsksTheQuestion() {
    QFETCH(TAnswer, answer);
    QFETCH(QString, tableDamage);
    QFETCH(QString, shownName);
    QFETCH(QString, shownDamage);
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    p.Enter("Урон", "9");
    // Queued before the choice, since the question is asked while the current item changes.
    dialogs.Answers.push_back(answer);
    p.Choose(2);
    QCOMPARE(dialogs.Messages, QStringList{Question});
    QCOMPARE(dialogs.Captions, QStringList{"Запрос"});
    QCOMPARE(p.TableText(1, ColumnDamage), tableDamage);
    QCOMPARE(p.Shown("Название"), shownName);
    QCOMPARE(p.Shown("Урон"), shownDamage);
    QCOMPARE(p.Editor.isEnabled(), true);
  }

  void CancelKeepsTheEditsUntilAccepted() {
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    p.Enter("Урон", "9");
    // No answer is queued, and the question then counts as cancelled.
    p.Choose(2); // Cancel
    p.Choose(1); // the current one again: nothing happens
    QCOMPARE(dialogs.Messages.size(), 1);
    dialogs.Answers.push_back(TAnswer::Yes);
    p.Choose(3);
    QCOMPARE(dialogs.Messages.size(), 2);
    QCOMPARE(p.TableText(1, ColumnDamage), "9");
    QCOMPARE(p.Shown("Название"), "throwing_axe");
  }

  void AcceptAndCancelActions() {
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    p.Enter("Урон", "9");
    // Committing writes the grid to the table, and showing the row again fills the grid from the
    // table. The typed 11 therefore gives way to the 9 committed before it, and with nothing
    // pending the move to another row asks no question.
    p.Frame.CommitRow();
    QCOMPARE(p.TableText(1, ColumnDamage), "9");
    p.Enter("Урон", "11");
    p.Frame.ShowCurrentRow();
    QCOMPARE(p.Shown("Урон"), "9");
    p.Choose(2);
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void ValueThatDoesNotConvertKeepsTheProjectileCurrent() {
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    p.Enter("Скорость полёта", "2x");
    QVERIFY(dialogs.Messages.isEmpty()); // the grid has no validation
    p.Choose(3);
    // The failed conversion is the sole message, with no question before it.
    QCOMPARE(dialogs.Messages, QStringList{"Ошибка преобразования данных игры\r\n"
                                           " Файл: ab_missiles.txt\r\n"
                                           " Cтрока: javelin\r\n"
                                           " Поле: Скорость полёта\r\n"
                                           " Тип: Вещественное число\r\n"
                                           " Значение: 2x"});
    // The list's highlight has moved on although the editor still holds the javelin, so the two
    // differ here.
    QCOMPARE(p.List.currentItem(), p.List.topLevelItem(3));
    QCOMPARE(p.Shown("Название"), "javelin");
    QCOMPARE(p.Shown("Скорость полёта"), "2x");
    // Called directly, the commit throws to its caller instead of showing a message. The table
    // keeps its old number.
    QVERIFY_THROWS_EXCEPTION(EKVDTableError, p.Frame.CommitRow());
    QCOMPARE(p.TableText(1, ColumnSpeed), "22.5");
  }

  void CharacterOutsideWindows1251IsRefusedWhereItIsTyped() {
    TTestDialogs dialogs;
    TProjectiles p;
    p.Choose(1);
    p.Enter("Урон", "9");
    p.Enter("Скорость полёта", QString::fromUtf8("2中"));
    // Unlike a malformed number, which waits for the commit, this character is reported as soon as
    // the cell is left. The pending damage must survive the refusal.
    QCOMPARE(dialogs.Messages,
             QStringList{"Поле «Скорость полёта»: символ «中» (U+4E2D) нельзя записать в "
                         "кодировке Windows-1251"});
    const int speed = RowOfKey(p.Grid, "Скорость полёта");
    // The cell's editor may open again only once events have run, so the check is retried for a
    // while.
    QTRY_VERIFY(p.Grid.indexWidget(p.Grid.model()->index(speed, 1)));
    QCOMPARE(p.Shown("Урон"), "9");

    p.Enter("Скорость полёта", "24");
    p.Frame.CommitRow();
    QCOMPARE(p.TableText(1, ColumnDamage), "9");
    QCOMPARE(p.TableText(1, ColumnSpeed), "24");
    QCOMPARE(dialogs.Messages.size(), 1);
  }

  void ReadOnlyTextsSurviveCommitting() {
    TTestDialogs dialogs;
    TProjectiles p;
    // Written straight to the table, past the grid, so the frame must be refreshed. The equals
    // sign checks that such a text is not cut at it on its way through the grid.
    p.Data.Table(TableProjectiles).Row(2).Field(13).SetText(FromQt("урон=вес снаряда"));
    p.Refresh();
    p.Choose(2);
    p.Choose(3);
    QVERIFY(dialogs.Messages.isEmpty());
    p.Choose(2);
    p.Frame.CommitRow();
    QCOMPARE(p.TableText(2, 13), "урон=вес снаряда");
  }

  void EmptyNameListGivesNoProjectileAndADisabledEditor() {
    TProjectiles p;
    // The list is built from the names, so clearing them empties it although the table still has
    // its rows. Committing and showing must then cope with having no current projectile.
    p.Data.List(ListProjectileNames).Clear();
    p.Refresh();
    QCOMPARE(p.List.topLevelItemCount(), 0);
    QVERIFY(!p.Editor.isEnabled());
    p.Frame.CommitRow();
    p.Frame.ShowCurrentRow();
    QVERIFY(!p.Editor.isEnabled());
  }

  void LoadShowsTheFirstProjectileOfTheNewData() {
    TTestDialogs dialogs;
    QTemporaryDir dir;
    TProjectiles p;
    p.Choose(5);
    p.Enter("Урон", "9");
    // Drops the typed 9 before the load, so it can neither raise a question nor reach row 5 of the
    // new data, where 4 is expected.
    p.Frame.ShowCurrentRow();
    p.Data.LoadDirectory(DemoCopy(dir, "missile_none", "missile_void"));
    p.Refresh();
    QCOMPARE(p.List.currentItem(), p.List.topLevelItem(0));
    QCOMPARE(p.Shown("Ключ названия"), "missile_void");
    QCOMPARE(p.TableText(5, ColumnDamage), "4");
    QVERIFY(dialogs.Messages.isEmpty());
  }

  // Run under AddressSanitizer: a load the frame is not yet bound to frees the rows it showed.
  void LoadOfFewerRowsLeavesNothingPointingAtFreedRows() {
    TTestDialogs dialogs;
    QTemporaryDir dir;
    TProjectiles p;
    p.Choose(20); // bombard_ball
    p.Enter("Урон", "60");
    p.Frame.ShowCurrentRow(); // drop, before the load
    p.Data.LoadDirectory(ShorterDemo(dir, "throwing_axe\t"));
    // The rows left are none, javelin, heavy_javelin and throwing_axe.
    QCOMPARE(p.Data.Table(TableProjectiles).RowCount(), 4);

    // A drop before binding; meanwhile the user may still touch the old list.
    p.Frame.ShowCurrentRow();
    // The current row is still 20, which a table of four rows lacks, so the editor is disabled
    // rather than filled. Item 22 of the old list fares the same, while item 2 still has a row and
    // can be shown before the frame is bound again.
    QVERIFY(!p.Editor.isEnabled());
    p.Frame.CommitRow();
    p.Choose(22);
    QVERIFY(!p.Editor.isEnabled());
    p.Choose(2);
    QCOMPARE(p.Shown("Название"), "heavy_javelin");

    // Bound to the shorter table: only the names that have a row are listed.
    p.Refresh();
    QCOMPARE(p.List.topLevelItemCount(), 4);

    p.Data.LoadDirectory(VORKANT_DATA "/demo-game");
    p.Refresh();
    QCOMPARE(p.Shown("Название"), "none");
    // The value from the game files: the 60 typed at the start was dropped and has not come back.
    QCOMPARE(p.TableText(20, ColumnDamage), "50");
    QVERIFY(dialogs.Messages.isEmpty());
  }
};

QTEST_MAIN(PTEFrameTest)
#include "PTEFrameTest.moc"
