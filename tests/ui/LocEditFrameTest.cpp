/*
 * Exercises the localisation editor frame on the demo game's data, without a main window. A case
 * builds a TDemo, which loads the data, binds it to a shown frame and finds the controls by object
 * name. The case then picks a file tab, a sub-list and the pages in front, types or commits, and
 * compares the views with the string files behind them. Several cases dump a whole file before the
 * action, so that a change to a neighbouring entry shows up too. Messages are read back from the
 * TTestDialogs member.
 */
#include "LocEditFrame.h"

#include "Errors.h"
#include "GridTyping.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "ValueListEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace vorkant;

namespace {

const std::filesystem::path DemoGame = VORKANT_DATA "/demo-game";
// The refusal expected for a character that Windows-1251 has no code for. The field is the key for
// a string, and for a sub-list the item's number counted from 1, so grid row 0 is reported as "1".
QString CharacterMessage(const QString& field) {
  return "Поле «" + field + "»: символ «中» (U+4E2D) нельзя записать в кодировке Windows-1251";
}

QStringList Texts(const tStringList& list) {
  QStringList texts;
  for (int i = 0; i < list.Count(); ++i) texts << ToQt(list.Item(i));
  return texts;
}

// Column 0 gives the keys and any other number the values, in the order shown, so a comparison
// checks the order and repeated rows as well.
QStringList Column(const ValueListEditor& grid, int column) {
  QStringList texts;
  for (int row = 0; row < grid.rowCount(); ++row)
    texts << (column == 0 ? grid.Key(row) : grid.Value(row));
  return texts;
}

// The captions of the key column while no key list is chosen: Numbers(4) gives "1", "2", "3", "4".
QStringList Numbers(int count) {
  QStringList numbers;
  for (int i = 1; i <= count; ++i) numbers << QString::number(i);
  return numbers;
}

// Every entry of a string file, each sub-list followed by its items.
QStringList Dump(const tKVDLocalisation& file) {
  // All entries come first as one block, and the items of the sub-lists follow in entry order.
  // SubListAt gives null for an entry that has no sub-list.
  QStringList texts = Texts(file.Entries());
  for (int i = 0; i < file.Count(); ++i)
    if (const tStringList* items = file.SubListAt(i)) texts << Texts(*items);
  return texts;
}

// Binary mode keeps each \r\n and every text byte as given, and append mode creates a missing
// file, which the cases that write a new file rely on.
void AppendTo(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The demo game's data set shown in a frame the size it has in the main window.
struct TDemo {
  // Members are built in this order and destroyed in reverse: the frame goes first, while the data
  // it is bound to is still there, and the dialogs outlive both.
  TTestDialogs Dialogs;
  std::unique_ptr<tKVDStructureData> Data =
      std::make_unique<tKVDStructureData>(VORKANT_DATA "/kvdstruc.ini");
  TLocEditor Frame;

  // The data must be loaded before it is bound. The wait comes last because keyboard focus, which
  // the typing helpers ask for, takes effect only in an active window. qFatal ends the whole run,
  // not just one case.
  TDemo() {
    Data->LoadDirectory(DemoGame);
    Frame.BindData(*Data);
    Frame.resize(959, 523);
    Frame.show();
    Frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&Frame)) qFatal("the frame's window does not become active");
  }

  // The search goes by type and object name together, so a control of that name but of another
  // class also counts as missing.
  template <typename T> T& Get(const char* name) {
    T* widget = Frame.findChild<T*>(QLatin1String(name));
    if (!widget) qFatal("no control %s", name);
    return *widget;
  }
  QTabBar& Tabs() { return Get<QTabBar>("tcMain"); }
  ValueListEditor& Strings() { return Get<ValueListEditor>("vleStrings"); }
  QTreeWidget& Lists() { return Get<QTreeWidget>("lvLists"); }
  ValueListEditor& SubListGrid() { return Get<ValueListEditor>("vleSubList"); }
  QPlainTextEdit& Memo() { return Get<QPlainTextEdit>("memoSubList"); }
  QComboBox& KeyLists() { return Get<QComboBox>("cbKeyList"); }

  // One index serves the list of captions, the string files and the tabs. ShowFile depends on the
  // tabs running in the same order as the list.
  int FileIndex(const QString& caption) {
    int i = Data->List(ListStringFiles).IndexOfName(FromQt(caption));
    if (i < 0) qFatal("no string file %s", qPrintable(caption));
    return i;
  }
  tKVDLocalisation& File(const QString& caption) { return Data->StringFile(FileIndex(caption)); }
  // The reference points into the file's present contents. Loading the file again frees its
  // sub-lists, so a case that reloads has to ask for the sub-list anew.
  tStringList& SubList(const QString& caption, const QString& name) {
    tKVDLocalisation& file = File(caption);
    int i = file.Entries().IndexOfName(FromQt(name));
    if (i < 0 || !file.SubListAt(i)) qFatal("no sub-list %s", qPrintable(name));
    return *file.SubListAt(i);
  }

  void ShowFile(const QString& caption) { Tabs().setCurrentIndex(FileIndex(caption)); }
  // Exactly one match is demanded: with none there is nothing to choose, and with two the case
  // could not tell which sub-list it is working on.
  void ChooseSubList(const QString& name) {
    QList<QTreeWidgetItem*> found = Lists().findItems(name, Qt::MatchExactly);
    if (found.size() != 1) qFatal("no sub-list item %s", qPrintable(name));
    Lists().setCurrentItem(found.first());
  }
  // As the user picks it.
  void ChooseKeyList(const QString& caption) {
    int index = KeyLists().findText(caption);
    if (index < 0) qFatal("no key list %s", qPrintable(caption));
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand afterwards, when the index is already the new one.
    KeyLists().setCurrentIndex(index);
    emit KeyLists().activated(index);
  }
  // Both levels of tabs are set, because the text of a sub-list is committed only when the outer
  // lists page and the inner text page are both in front.
  void ShowPages(const char* page, const char* subListPage) {
    Get<QTabWidget>("pcMain").setCurrentWidget(&Get<QWidget>(page));
    Get<QTabWidget>("pcSubList").setCurrentWidget(&Get<QWidget>(subListPage));
  }

  QStringList ListNames() {
    QStringList names;
    for (int i = 0; i < Lists().topLevelItemCount(); ++i) names << Lists().topLevelItem(i)->text(0);
    return names;
  }
  QStringList KeyListChoices() {
    QStringList choices;
    for (int i = 0; i < KeyLists().count(); ++i) choices << KeyLists().itemText(i);
    return choices;
  }
  // The line counts from 0. The selection stops at the end of the block and leaves the line break
  // out, so the typed text replaces this line alone and the later lines keep their numbers. Empty
  // text types nothing and leaves the line as it was.
  void ReplaceMemoLine(int line, const QString& text) {
    QTextCursor cursor(Memo().document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Memo().setTextCursor(cursor);
    Memo().setFocus();
    TypeText(Memo(), text);
  }
  // As typed: the plain text would show no-break spaces as blanks.
  QString MemoText() {
    // The raw text parts its blocks with U+2029, which is turned into \n so that the result
    // compares with items joined by \n.
    return Memo().document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  }
  bool ShowsNoSubList() {
    // Empty text alone would not do as a sign, since a sub-list of one empty item shows it too.
    // The read-only state and the lone choice of row numbers tell the two apart, as a shown
    // sub-list is itself among the key list choices.
    return SubListGrid().rowCount() == 0 && MemoText().isEmpty() && Memo().isReadOnly() &&
           KeyListChoices() == QStringList{"Номера строк"};
  }
};

} // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data fills the table of rows for
// the slot it is named after. Every case builds its own TDemo, so edits made in memory do not
// carry over to the next one.
class LocEditFrameTest : public QObject {
  Q_OBJECT

private slots:
  void BindingShowsTheFirstFileAndNoSubList() {
    TDemo demo;
    QCOMPARE(demo.Tabs().count(), demo.Data->List(ListStringFiles).Count());
    QCOMPARE(demo.Tabs().tabText(0), "Интерфейс");
    QCOMPARE(demo.Tabs().tabText(20), "Государства");
    QCOMPARE(demo.Tabs().currentIndex(), 0);
    QCOMPARE(demo.Strings().rowCount(), demo.File("Интерфейс").Count());
    QVERIFY(demo.ShowsNoSubList());
    QCOMPARE(demo.Get<QTabWidget>("pcMain").currentWidget(), &demo.Get<QWidget>("tsLists"));

    demo.ShowFile("Культуры");
    QCOMPARE(demo.ListNames(), (QStringList{"_culture_adjectives", "_culture_names"}));
    demo.ChooseSubList("_culture_names");
    demo.ChooseKeyList("_culture_adjectives");
    QCOMPARE(demo.SubListGrid().rowCount(), 8);

    // The same data is bound again after a file, a sub-list and a key list were chosen. Only then
    // do the first tab and the empty views prove that binding resets them, rather than that they
    // had never changed.
    demo.Frame.BindData(*demo.Data);
    QCOMPARE(demo.Tabs().currentIndex(), 0);
    QVERIFY(demo.ListNames().isEmpty());
    QVERIFY(demo.ShowsNoSubList());
  }

  // Each row gives the two filters and what they leave over. The key filter works on the strings
  // and on the names of the sub-lists, while the value filter narrows the strings only: that is
  // why both sub-lists stay wherever the key filter is empty.
  void FiltersApplyOnEnterInAFilterBox_data() {
    QTest::addColumn<QString>("keyFilter");
    QTest::addColumn<QString>("valueFilter");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("subLists");
    const QStringList both{"_culture_adjectives", "_culture_names"};
    QTest::newRow("none") << ""
                          << ""
                          << QStringList{"culture_coast",    "culture_east",  "culture_forest",
                                         "culture_mountain", "culture_north", "culture_south",
                                         "culture_steppe",   "culture_west"}
                          << both;
    QTest::newRow("key, any letter case") << "NAMES"
                                          << "" << QStringList{} << QStringList{"_culture_names"};
    QTest::newRow("key") << "north"
                         << "" << QStringList{"culture_north"} << QStringList{};
    QTest::newRow("value, Cyrillic in any case") << ""
                                                 << "сЕВЕР" << QStringList{"culture_north"} << both;
    // "e_sou" occurs in the key "culture_south", so the value filter is seen to search the key as
    // well.
    QTest::newRow("value matches the key text too")
        << ""
        << "e_sou" << QStringList{"culture_south"} << both;
    // "CULTURE" alone would let all eight strings through and "жная" cuts them down to one: a
    // string has to pass both filters.
    QTest::newRow("both") << "CULTURE"
                          << "жная" << QStringList{"culture_south"} << both;
    QTest::newRow("value no game text holds") << ""
                                              << "中" << QStringList{} << both;
    QTest::newRow("key no game text holds") << "中"
                                            << "" << QStringList{} << QStringList{};
  }

  void FiltersApplyOnEnterInAFilterBox() {
    QFETCH(QString, keyFilter);
    QFETCH(QString, valueFilter);
    TDemo demo;
    demo.ShowFile("Культуры");
    const QStringList allKeys = Column(demo.Strings(), 0);
    TypeText(demo.Get<QLineEdit>("edKeyPattern"), keyFilter);
    TypeText(demo.Get<QLineEdit>("edValuePattern"), valueFilter);
    QCOMPARE(demo.Get<QLineEdit>("edValuePattern").text(), valueFilter);
    QCOMPARE(Column(demo.Strings(), 0), allKeys);

    // Until here the typed filters have changed nothing in the grid. Enter in the value box
    // applies the key filter too, as the rows with only a key filter show.
    QTest::keyClick(&demo.Get<QLineEdit>("edValuePattern"), Qt::Key_Return);
    QTEST(Column(demo.Strings(), 0), "keys");
    QTEST(demo.ListNames(), "subLists");
    // In a filtered grid the row numbers no longer match the positions in the file, so each value
    // shown is checked against the file by its key.
    for (int row = 0; row < demo.Strings().rowCount(); ++row)
      QCOMPARE(FromQt(demo.Strings().Value(row)),
               demo.File("Культуры").ValueOf(FromQt(demo.Strings().Key(row))));
    QVERIFY(demo.ShowsNoSubList());
  }

  void EditedStringReachesTheFileAtOnce() {
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ShowPages("tsStrings", "tsMemo");
    tKVDLocalisation& file = demo.File("Культуры");
    QStringList before = Dump(file);
    EnterValue(demo.Strings(), RowOfKey(demo.Strings(), "culture_north"), "Полночная");
    QTRY_COMPARE(ToQt(file.ValueOf("culture_north")), "Полночная");
    // Entries are held as "key=value". Replacing a single one in the earlier dump makes the
    // comparison fail if any other entry or sub-list item was touched.
    before.replace(before.indexOf("culture_north=Северная"), "culture_north=Полночная");
    QCOMPARE(Dump(file), before);

    // "полн" matches the new value and not the old "Северная", so finding the row shows that
    // FillStrings reads the edited file. It also applies the filter without Enter.
    TypeText(demo.Get<QLineEdit>("edValuePattern"), "полн");
    demo.Frame.FillStrings();
    QCOMPARE(Column(demo.Strings(), 1), QStringList{"Полночная"});
  }

  // Two entries share the key "twice", so a write that looked its target up by key would land on
  // the first. Row 1 is edited twice to show that it still leads to the second entry after its own
  // first commit.
  void EachStringOfARepeatedKeyIsEditedApart() {
    TDemo demo;
    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("twice.txt").toStdString();
    AppendTo(path, "[\"twice\"]\r\n{\"a\"}\r\n[\"twice\"]\r\n{\"b\"}\r\n");
    // The file is loaded before its tab is shown, because the switch of tabs is what fills the
    // grid from it.
    demo.File("Меню").LoadFromFile(path);
    demo.ShowFile("Меню");
    demo.ShowPages("tsStrings", "tsMemo");
    QCOMPARE(Column(demo.Strings(), 1), (QStringList{"a", "b"}));
    EnterValue(demo.Strings(), 1, "c");
    QTRY_COMPARE(Dump(demo.File("Меню")), (QStringList{"twice=a", "twice=c"}));
    EnterValue(demo.Strings(), 1, "d");
    QTRY_COMPARE(Dump(demo.File("Меню")), (QStringList{"twice=a", "twice=d"}));
  }

  // Place selects the control that is typed into, and message is the complete text expected. A
  // single-line edit and the multi-line text must refuse the same characters with the same words,
  // both counting items from 1.
  void TextTheFileCannotHoldIsRefusedWhereTyped_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("string, double quote")
        << "strings"
        << "сказал \"да\""
        << "string \"culture_north\": the value holds a double quote";
    QTest::newRow("string, outside Windows-1251") << "strings"
                                                  << "Север中" << CharacterMessage("culture_north");
    QTest::newRow("row, double quote")
        << "rows"
        << "\""
        << "sub-list \"_culture_names\": item 1 holds a double quote";
    QTest::newRow("row, outside Windows-1251") << "rows"
                                               << "中" << CharacterMessage("1");
    QTest::newRow("text, double quote")
        << "text"
        << "Се\"вер"
        << "sub-list \"_culture_names\": item 1 holds a double quote";
    QTest::newRow("text, comment") << "text"
                                   << "Се // вер"
                                   << "sub-list \"_culture_names\": item 1 holds \"//\"";
    QTest::newRow("text, outside Windows-1251") << "text"
                                                << "中" << CharacterMessage("1");
  }

  void TextTheFileCannotHoldIsRefusedWhereTyped() {
    QFETCH(QString, place);
    QFETCH(QString, typed);
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ChooseSubList("_culture_names");
    const QStringList before = Dump(demo.File("Культуры"));
    // A grid keeps its cell's value; the refused text waits in the cell's editor to be mended.
    auto refusedIn = [&](ValueListEditor& grid, int row) {
      // The stored value is read before typing, to compare with after the refusal. A check that
      // fails in here returns only from the lambda: the case is marked as failed but goes on to
      // the checks below.
      const QString stored = grid.Value(row);
      EnterValue(grid, row, typed);
      QCOMPARE(grid.Value(row), stored);
      // The refused edit may be back in its editor only after another turn of the event loop,
      // hence the retry. The editor is looked up again rather than kept from before, since
      // EnterValue has already ended that edit once.
      QTRY_VERIFY(grid.indexWidget(grid.model()->index(row, 1)));
      QCOMPARE(qobject_cast<QLineEdit*>(grid.indexWidget(grid.model()->index(row, 1)))->text(),
               typed);
    };
    if (place == "strings") {
      demo.ShowPages("tsStrings", "tsMemo");
      refusedIn(demo.Strings(), RowOfKey(demo.Strings(), "culture_north"));
    } else if (place == "rows") {
      demo.ShowPages("tsLists", "tsValueList");
      refusedIn(demo.SubListGrid(), 0);
    } else {
      demo.ReplaceMemoLine(0, typed);
      // The text page is committed by a direct call, so the call is wrapped in RunGuarded and the
      // refusal is then looked for among the dialogs' messages, where those of the grids arrive
      // without a wrapper.
      RunGuarded([&] { demo.Frame.CommitSubListText(); });
      QCOMPARE(demo.Memo().document()->firstBlock().text(), typed);
    }
    // Joining the messages makes a second one visible: "a|b" would not equal the single text
    // expected.
    QTEST(demo.Dialogs.Messages.join('|'), "message");
    QCOMPARE(Dump(demo.File("Культуры")), before);
  }

  // The choices open with the row numbers, followed by the sub-lists with as many items as the one
  // shown, from other files too: "_difficulty_levels" belongs to "Меню" yet is offered for the 4
  // items of "_season_short" in "Кампании". The sub-list shown is itself among them.
  void KeyListsAreSubListsOfTheSameLength() {
    TDemo demo;
    demo.ShowFile("Кампании");
    demo.ChooseSubList("_season_short");
    QCOMPARE(demo.KeyListChoices(),
             (QStringList{"Номера строк", "_difficulty_levels", "_advisor_moods", "_season_names",
                          "_season_short"}));
    QCOMPARE(Column(demo.SubListGrid(), 0), Numbers(4));

    demo.ChooseKeyList("_difficulty_levels");
    const QStringList levels = Texts(demo.SubList("Меню", "_difficulty_levels"));
    QCOMPARE(Column(demo.SubListGrid(), 0), levels);
    QCOMPARE(Column(demo.SubListGrid(), 1), Texts(demo.SubList("Кампании", "_season_short")));

    // Moving to another sub-list of 4 items keeps the chosen key list.
    demo.ChooseSubList("_season_names");
    QCOMPARE(demo.KeyLists().currentText(), "_difficulty_levels");
    QCOMPARE(Column(demo.SubListGrid(), 0), levels);
    QCOMPARE(Column(demo.SubListGrid(), 1), Texts(demo.SubList("Кампании", "_season_names")));

    // This sub-list has 2 items, so a key list of 4 no longer fits and the choice falls back to
    // the row numbers at index 0.
    demo.ChooseSubList("_campaign_list");
    QCOMPARE(demo.KeyListChoices(), (QStringList{"Номера строк", "_campaign_list"}));
    QCOMPARE(demo.KeyLists().currentIndex(), 0);
    QCOMPARE(Column(demo.SubListGrid(), 0), Numbers(2));

    demo.ChooseSubList("_season_short");
    demo.ChooseKeyList("_season_names");
    demo.ChooseKeyList("Номера строк");
    QCOMPARE(Column(demo.SubListGrid(), 0), Numbers(4));
  }

  void EditedRowReachesTheSubListAndTheText() {
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ChooseSubList("_culture_names");
    demo.ShowPages("tsLists", "tsValueList");
    demo.ChooseKeyList("_culture_adjectives");
    tStringList& names = demo.SubList("Культуры", "_culture_names");
    QStringList expected = Texts(names);
    expected[1] = "Закатная";
    EnterValue(demo.SubListGrid(), 1, "Закатная");
    QTRY_COMPARE(Texts(names), expected);
    // The text page is not in front but has to follow the edit: a text left with the old item
    // would put it back at the next commit of that page. The key stays the one from the other
    // sub-list.
    QCOMPARE(demo.MemoText(), expected.join('\n'));
    QCOMPARE(demo.SubListGrid().Key(1), "западные");
  }

  void FinalEmptyItemIsReadOnlyInTheGridAndKeptByTheText() {
    TDemo demo;
    demo.ShowFile("Культуры");
    tStringList& names = demo.SubList("Культуры", "_culture_names");
    // Added before the sub-list is chosen, so that the views are filled with it. There are now 9
    // items: index 8 is the empty one at the end, and index 7 the last ordinary one.
    names.Add("");
    demo.ChooseSubList("_culture_names");
    QVERIFY(demo.SubListGrid().IsReadOnly(8));
    QVERIFY(!demo.SubListGrid().IsReadOnly(7));

    QStringList expected = Texts(names);
    expected[0] = "Полночная";
    demo.ReplaceMemoLine(0, "Полночная");
    demo.Frame.CommitSubListText();
    QCOMPARE(Texts(names), expected);
    QCOMPARE(demo.SubListGrid().rowCount(), 9);
    QVERIFY(demo.SubListGrid().IsReadOnly(8));

    // A text that lost its final empty line still ends the sub-list with the empty item.
    demo.Memo().setPlainText("Одна\nДве");
    demo.Frame.CommitSubListText();
    // Two lines give three items here because the sub-list ended with an empty item before the
    // commit. Without one, two lines give just two items.
    QCOMPARE(Texts(names), (QStringList{"Одна", "Две", ""}));
  }

  // An empty items list means that the sub-list must stay as it is. It differs from a list holding
  // one empty string, which is what an emptied text is turned into.
  void TextPageIsCommittedOnlyWhenInFront_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("subListPage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("lines become the items") << "tsLists"
                                            << "tsMemo"
                                            << "один\nдва" << QStringList{"один", "два"};
    QTest::newRow("a final empty line is an empty item") << "tsLists"
                                                         << "tsMemo"
                                                         << "один\n"
                                                         << QStringList{"один", ""};
    QTest::newRow("no-break spaces stay") << "tsLists"
                                          << "tsMemo"
                                          << "1\u00A0000" << QStringList{"1\u00A0000"};
    QTest::newRow("an emptied text is one empty item") << "tsLists"
                                                       << "tsMemo"
                                                       << "" << QStringList{""};
    QTest::newRow("grid page in front") << "tsLists"
                                        << "tsValueList"
                                        << "один" << QStringList{};
    QTest::newRow("strings page in front") << "tsStrings"
                                           << "tsMemo"
                                           << "один" << QStringList{};
  }

  void TextPageIsCommittedOnlyWhenInFront() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ChooseSubList("_culture_names");
    tStringList& names = demo.SubList("Культуры", "_culture_names");
    // Taken from the sub-list before the commit, for the rows that expect no change.
    if (items.isEmpty()) items = Texts(names);
    demo.Memo().setPlainText(text);
    QFETCH(QString, page);
    QFETCH(QString, subListPage);
    demo.ShowPages(qPrintable(page), qPrintable(subListPage));
    demo.Frame.CommitSubListText();
    QCOMPARE(Texts(names), items);
    // The text stays as set even when it was not committed, while the grid goes on showing the
    // real items, so neither view overwrites the other.
    QCOMPARE(demo.MemoText(), text);
    QCOMPARE(Column(demo.SubListGrid(), 1), items);
  }

  void RevertPutsTheItemsBackIntoTheText() {
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ChooseSubList("_culture_names");
    const QStringList items = Texts(demo.SubList("Культуры", "_culture_names"));
    demo.ReplaceMemoLine(3, "Горная");
    // Makes sure that the typing did change the text; otherwise the comparison after the revert
    // would pass without proving anything.
    QVERIFY(demo.MemoText() != items.join('\n'));
    demo.Frame.RevertSubListText();
    QCOMPARE(demo.MemoText(), items.join('\n'));
    QCOMPARE(Texts(demo.SubList("Культуры", "_culture_names")), items);
  }

  void CommitFinishesAnOpenCellEdit() {
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ShowPages("tsStrings", "tsMemo");
    QWidget* editor = OpenCell(demo.Strings(), RowOfKey(demo.Strings(), "culture_east"));
    QVERIFY(editor);
    qobject_cast<QLineEdit*>(editor)->selectAll();
    TypeText(*editor, "Рассветная");
    // Enter was never pressed, and the value is compared at once with no turn of the event loop
    // between, so the commit itself has to close the cell's editor and store its text. The strings
    // page is in front, so the sub-list's text plays no part.
    demo.Frame.CommitSubListText();
    QCOMPARE(ToQt(demo.File("Культуры").ValueOf("culture_east")), "Рассветная");
  }

  // Each step below would read a freed sub-list if the views kept their addresses.
  void LoadBeforeBindingLeavesNoViewOnAFreedList() {
    TDemo demo;
    QTemporaryDir dir;
    const std::filesystem::path copy = dir.path().toStdString();
    std::filesystem::copy(DemoGame, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path text = copy / "data" / "text";
    std::filesystem::remove(text / "menu.txt");
    AppendTo(text / "menu.txt", "[\"k\"] {\"v\"}\r\n"); // without _difficulty_levels
    // The appended item makes "_season_short" 5 items long where the demo data has 4, so a view
    // still showing the old sub-list gives itself away.
    AppendTo(text / "campaigns.txt", "@[\"season_short\"]\r\n@{\"" + FromQt("Вс") + "\"}\r\n");

    demo.ShowFile("Кампании");
    demo.ChooseSubList("_season_short");
    demo.ChooseKeyList("_difficulty_levels");
    demo.ReplaceMemoLine(0, "пусть");
    demo.Frame.RevertSubListText();
    // The same data object gets new contents while the frame stays bound to it. BindData is held
    // back to the end, so in between the frame has to find its sub-list in the new contents by
    // itself.
    demo.Data->LoadDirectory(copy);

    tStringList& reloaded = demo.SubList("Кампании", "_season_short");
    QCOMPARE(reloaded.Count(), 5);
    demo.Frame.RevertSubListText();
    QCOMPARE(demo.MemoText(), Texts(reloaded).join('\n'));
    demo.ShowPages("tsLists", "tsValueList");
    // This key list went with the old menu file, so the key column falls back to row numbers. The
    // grid still has its 4 rows at this point, although the reloaded sub-list has 5 items.
    demo.ChooseKeyList("_difficulty_levels");
    QCOMPARE(Column(demo.SubListGrid(), 0), Numbers(4));
    EnterValue(demo.SubListGrid(), 0, "Зм");
    QTRY_COMPARE(ToQt(reloaded.Item(0)), "Зм");
    demo.ShowPages("tsLists", "tsMemo");
    demo.Frame.CommitSubListText();
    QCOMPARE(Texts(reloaded).first(), "Зм");
    // The fifth item comes through the commit because the revert above refilled the text from the
    // reloaded sub-list; a text of 4 lines would have dropped it.
    QCOMPARE(Texts(reloaded).last(), "Вс");
    // The choices now follow the new length: they are sub-lists of 5 items.
    QCOMPARE(demo.KeyListChoices(),
             (QStringList{"Номера строк", "_battle_weather", "_dip_attitudes", "_season_short",
                          "_religion_names", "_title_ranks"}));
    QCOMPARE(demo.KeyLists().currentIndex(), 0);
    demo.ChooseSubList("_season_names");
    QCOMPARE(Column(demo.SubListGrid(), 1), Texts(demo.SubList("Кампании", "_season_names")));

    demo.Frame.BindData(*demo.Data);
    QVERIFY(demo.ShowsNoSubList());
  }

  // Only the one file is loaded again, and the sub-list on show is not in it. The revert has to
  // notice that and empty the views instead of filling them from the old items.
  void RevertShowsNoMoreASubListThatALoadDropped() {
    TDemo demo;
    demo.ShowFile("Меню");
    demo.ChooseSubList("_difficulty_levels");
    QTemporaryDir dir;
    const std::filesystem::path path = dir.filePath("menu.txt").toStdString();
    AppendTo(path, "[\"k\"] {\"v\"}\r\n");
    demo.File("Меню").LoadFromFile(path);
    demo.Frame.RevertSubListText();
    QVERIFY(demo.ShowsNoSubList());
  }

  void ClosingWhileACellIsEditedLeavesTheData_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("page");
    QTest::newRow("strings") << "vleStrings"
                             << "tsStrings";
    QTest::newRow("sub-list rows") << "vleSubList"
                                   << "tsLists";
  }

  void ClosingWhileACellIsEditedLeavesTheData() {
    QFETCH(QString, grid);
    QFETCH(QString, page);
    auto demo = std::make_unique<TDemo>();
    demo->ShowFile("Культуры");
    demo->ChooseSubList("_culture_names");
    demo->ShowPages(qPrintable(page), "tsValueList");
    QWidget* editor = OpenCell(demo->Get<ValueListEditor>(qPrintable(grid)), 0);
    QVERIFY(editor);
    TypeText(*editor, "мимо");
    // The index is looked up now because FileIndex needs the data that the demo is about to give
    // away.
    const int cultures = demo->FileIndex("Культуры");
    const QStringList before = Dump(demo->File("Культуры"));
    // The data is moved out so that it survives the frame. Destroying the demo then closes the
    // window with the cell's editor still open, and the text typed there must not end up in the
    // data.
    std::unique_ptr<tKVDStructureData> data = std::move(demo->Data);
    demo.reset();
    QCOMPARE(Dump(data->StringFile(cultures)), before);
  }

  void DetachedFrameOutlivesItsData() {
    TDemo demo;
    demo.ShowFile("Культуры");
    demo.ChooseSubList("_culture_names");
    demo.ChooseKeyList("_culture_adjectives");
    // Detaching comes before the data is released, while the frame can still let go of it. The
    // calls that follow have no data to work on and must do nothing, without a message.
    demo.Frame.Detach();
    demo.Data.reset();
    QCOMPARE(demo.Tabs().count(), 0);
    QCOMPARE(demo.Strings().rowCount(), 0);
    QVERIFY(demo.ListNames().isEmpty());
    QVERIFY(demo.ShowsNoSubList());
    demo.Frame.FillStrings();
    demo.Frame.FillSubLists();
    demo.Frame.RevertSubListText();
    demo.Frame.CommitSubListText();
    QVERIFY(demo.Dialogs.Messages.isEmpty());
  }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included here,
// after the class, for the program to link.
QTEST_MAIN(LocEditFrameTest)
#include "LocEditFrameTest.moc"
