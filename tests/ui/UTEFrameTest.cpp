/*
 * Drives the units page through its real controls over the demo game and compares what the list,
 * the editor and the data tables then hold. A test makes a TUnits, which loads the data, binds the
 * frame and waits for an active window, then clicks headers and check boxes, types into grids and
 * reads the results back. Items carry no key the tests can read, so units are found by caption,
 * which depends on the current tab. Tests that may meet a question make a TTestDialogs before the
 * page and queue its answers before the action that asks. Expected ratings and orders are computed
 * again from the table rows rather than taken from the list.
 */
#include "UTEFrame.h"

#include "CheckListBox.h"
#include "Collation.h"
#include "GridTyping.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TestDialogs.h"
#include "UnitEditFrame.h"
#include "UnitRatings.h"
#include "ValueListEditor.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace vorkant;

namespace {

// The whole text is compared, so a test that expects this question fails on any other message, not
// just on a missing one.
const QString Question = "Данные юнита изменены. Принять изменения?";

// Indexes of the tabs of tcUnits, as passed to setCurrentIndex.
enum : int { TabTroops = 0, TabShips = 1, TabAgents = 2 };
// Ordinals of the members that stand for everything in the class filter, the factions and the
// periods. The first two have items that can be clicked; AllPeriods is a value a unit may hold but
// has no item in the periods list.
enum : int { AllClasses = 15, AllFactions = 1, AllPeriods = 0 };

// A grid that gathers the parameters of one group is tagged with the group's number times
// ItemCodeBase, while a control for a single table column is tagged with the column plus one, as
// ShipGrid is.
constexpr int GroupMain = 1 * ItemCodeBase;
constexpr int GroupProduction = 5 * ItemCodeBase;
constexpr int ShipGrid = ColumnShip + 1;

// Makes the pages holding a control the shown ones, so that it can be edited.
void Reveal(QWidget& control) {
  // A QTabWidget keeps its pages in an inner QStackedWidget, so a widget is a page when its parent
  // is such a stack and its grandparent is the tab widget. The climb goes on to the window, so a
  // grid on a nested page gets both the inner and the outer page switched.
  for (QWidget* w = &control; w->parentWidget(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
      if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
        pages->setCurrentWidget(w);
}

// The demo data set on the units page, shown and active, as after start-up.
struct TUnits {
  // Data stands before Frame because members are destroyed in reverse order: the frame bound to
  // the data goes first. The control references below come after Frame because their initialisers
  // search it.
  tKVDStructureData Data{VORKANT_DATA "/kvdstruc.ini"};
  TUnitTableEditor Frame;
  QTreeWidget& List = Child<QTreeWidget>("lvUnits");
  QTabBar& Tabs = Child<QTabBar>("tcUnits");
  TUnitEditor& Editor = Child<TUnitEditor>("ueMain");
  CheckListBox& Calc = Child<CheckListBox>("clbCalc");
  CheckListBox& Factions = Child<CheckListBox>("clbFractions");
  CheckListBox& Cultures = Child<CheckListBox>("clbCultures");
  CheckListBox& Periods = Child<CheckListBox>("clbPeriods");

  // The class filter is set before the first Refresh so that the list is built with all troops in
  // it. The window must be shown and active before a test starts, since simulated typing and
  // visibility checks depend on it.
  TUnits() {
    Data.LoadDirectory(VORKANT_DATA "/demo-game");
    Frame.ClassFilter().SetChecked(AllClasses, true);
    Refresh();
    Frame.resize(1300, 800);
    Frame.show();
    if (!QTest::qWaitForWindowActive(&Frame)) qFatal("the frame's window does not become active");
  }

  // A missing control or one of another type ends the run at once, so callers can use the
  // reference without a check.
  template <class T> T& Child(const char* name) {
    T* child = Frame.findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return *child;
  }

  // What the main window does after every load.
  void Refresh() {
    // Binding comes first: it renews the set filters from the loaded data, and the rebuilt list is
    // then filtered by them.
    Frame.BindData(Data);
    Frame.RebuildList();
  }

  // Gives -1 for an unknown key. Row passes the result straight on, so its callers must name a
  // unit that the table holds at that moment.
  int Position(const QString& key) const {
    const tKVDTable& units = Data.Table(TableUnits);
    for (int i = 0; i < units.RowCount(); ++i)
      if (ToQt(units.RowName(i)) == key) return i;
    return -1;
  }
  const tKVDTableRow& Row(const QString& key) const {
    return Data.Table(TableUnits).Row(Position(key));
  }
  QString TableText(const QString& key, int column) const {
    return ToQt(Row(key).Field(column).GetText());
  }

  // Items are captioned with the plural name on the troops tab, the singular elsewhere.
  QString Caption(const QString& key) const {
    // Reads the string file anew at each call, so after a rename it gives the new name, and an
    // item found by it must already show that name.
    const char* suffix = Tabs.currentIndex() == TabTroops ? "_Plural" : "_Singular";
    return ToQt(Data.StringFile(LocUnitNames).ValueOf(FromQt(key) + suffix));
  }
  QString KeyOf(const QTreeWidgetItem& item) const {
    // Goes back from the caption to the key by trying the units in table order; the first match
    // wins, so the result is right as long as no two units share a caption in the form used on the
    // current tab.
    const tKVDTable& units = Data.Table(TableUnits);
    for (int i = 0; i < units.RowCount(); ++i)
      if (Caption(ToQt(units.RowName(i))) == item.text(0)) return ToQt(units.RowName(i));
    qFatal("no unit is captioned %s", qPrintable(item.text(0)));
  }
  // The listed units in display order.
  QStringList Keys() const {
    QStringList keys;
    for (int i = 0; i < List.topLevelItemCount(); ++i) keys << KeyOf(*List.topLevelItem(i));
    return keys;
  }
  QTreeWidgetItem* ItemOf(const QString& key) const {
    // Matches by caption as well, and gives null when the unit is filtered out or belongs to
    // another tab. The pointer is good until the list is built anew.
    for (int i = 0; i < List.topLevelItemCount(); ++i)
      if (List.topLevelItem(i)->text(0) == Caption(key)) return List.topLevelItem(i);
    return nullptr;
  }
  bool Listed(const QString& key) const { return ItemOf(key) != nullptr; }
  // Selecting the item is what makes the frame leave the edited unit, so with pending edits this
  // call is where the question comes up.
  void Choose(const QString& key) {
    QTreeWidgetItem* item = ItemOf(key);
    if (!item) qFatal("%s is not listed", qPrintable(key));
    List.setCurrentItem(item);
  }

  void ShowTab(int tab) { Tabs.setCurrentIndex(tab); }
  // As the user clicks an item's check box.
  void Check(CheckListBox& list, int ordinal, bool checked) {
    // The lists may be sorted by text, so the item is looked up by its ordinal and clicked by its
    // position. An ordinal without an item clicks nothing.
    for (int i = 0; i < list.Count(); ++i)
      if (list.Ordinal(i) == ordinal) ClickCheck(list, i, checked);
  }
  void CheckOnly(CheckListBox& list, const QList<int>& ordinals) {
    // The wanted items are checked before the others are unchecked. In the reverse order the list
    // could be empty for a moment, and an emptied list makes the frame ask about pending edits at
    // once. An empty set of ordinals unchecks everything.
    for (int i = 0; i < list.Count(); ++i)
      if (ordinals.contains(list.Ordinal(i))) Check(list, list.Ordinal(i), true);
    for (int i = 0; i < list.Count(); ++i)
      if (!ordinals.contains(list.Ordinal(i))) Check(list, list.Ordinal(i), false);
  }
  void ClickColumn(int column) {
    QHeaderView& header = *List.header();
    // Clicks the middle of the caption: a section at 200 that is 60 wide is hit at 230. A section
    // of zero width has no place of its own to hit, so such a column must be widened before it is
    // clicked.
    QTest::mouseClick(
        header.viewport(), Qt::LeftButton, {},
        QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
               header.height() / 2));
  }

  ValueListEditor& Grid(int tag) {
    // Searches the editor at each call and includes grids on hidden pages, so values can be read
    // without switching pages. Typing needs the page shown, which Enter sees to.
    for (auto* grid : Editor.findChildren<ValueListEditor*>())
      if (ControlTag(*grid) == tag) return *grid;
    qFatal("no grid tagged %d", tag);
  }
  void Enter(int tag, const QString& caption, const QString& text) {
    ValueListEditor& grid = Grid(tag);
    Reveal(grid);
    EnterValue(grid, RowOfKey(grid, caption), text);
  }
  QString Shown(int tag, const QString& caption) {
    ValueListEditor& grid = Grid(tag);
    return grid.Value(RowOfKey(grid, caption));
  }
  // The unit the editor shows.
  QString ShownKey() { return Shown(GroupMain, "Юнит"); }
  QLineEdit& Edit(const char* name) { return Child<QLineEdit>(name); }
};

// A copy of the demo game whose unit table lacks its first row and fails at the north heavy
// infantry's class: loading it keeps nine rows of the table.
// The demo game without north_militia and with its unit table ending after north_heavy_inf.
std::filesystem::path ShorterDemo(const QTemporaryDir& dir) {
  // The directory already exists, so the recursive copy puts the contents of demo-game straight
  // into it. The temporary directory must outlive the load that reads the returned path.
  const std::filesystem::path root = dir.path().toStdString();
  std::filesystem::copy(VORKANT_DATA "/demo-game", root, std::filesystem::copy_options::recursive);
  const std::filesystem::path units = root / "data" / "ab_units.txt";
  std::stringstream text;
  text << std::ifstream(units, std::ios::binary).rdbuf();
  std::string bytes = text.str();
  // The line break before the key and the tab after it make the match a whole first cell. Erasing
  // starts after the first break and ends with the row's own, so the neighbouring rows stay intact
  // lines.
  const size_t first = bytes.find("\nnorth_militia\t");
  bytes.erase(first + 1, bytes.find('\n', first + 1) - first);
  // Finds the end of the north_heavy_inf row and drops all that follows its line break, so this
  // row becomes the last. Both files are handled in binary mode to keep the other bytes as they
  // are.
  bytes.erase(bytes.find('\n', bytes.find("\nnorth_heavy_inf\t") + 1) + 1);
  std::ofstream(units, std::ios::binary | std::ios::trunc) << bytes;
  return root;
}

} // namespace

class UTEFrameTest : public QObject {
  Q_OBJECT

private slots:
  void EachTabListsItsUnitsWithItsColumns_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("captions");
    // The 152 troops are the infantry, cavalry and artillery together. The two captions left empty
    // at the end belong to the columns used for a comparison with the base data.
    QTest::newRow("troops") << int(TabTroops) << 152
                            << QStringList{"Юнит",   "Бой",     "Натиск", "Защита", "Броня",
                                           "Мораль", "Рейтинг", "",       ""};
    QTest::newRow("ships") << int(TabShips) << 14
                           << QStringList{"Юнит", "Экипаж", "Орудия", "Корпус", "Ход",
                                          "Трюм", "",       "",       ""};
    // The last two are the changes against the base data, shown only while compared.
    QTest::newRow("agents") << int(TabAgents) << 8
                            << QStringList{"Юнит", "", "", "", "", "", "", "", ""};
  }

  void EachTabListsItsUnitsWithItsColumns() {
    QFETCH(int, tab);
    QFETCH(int, count);
    QFETCH(QStringList, captions);
    TUnits units;
    // The page opens on the factions and on the production parameters.
    auto& filterPages = units.Child<QTabWidget>("pcFilter");
    QCOMPARE(filterPages.tabText(filterPages.currentIndex()), "Государства");
    QCOMPARE(units.Editor.Pages().tabText(units.Editor.Pages().currentIndex()),
             "Параметры производства");
    // The checks above see the page as it opens; the tab is switched after them, and for the
    // troops row this changes nothing, so that row tests the initial list.
    units.ShowTab(tab);
    QCOMPARE(units.List.topLevelItemCount(), count);
    QStringList shownCaptions;
    for (int column = 0; column < units.List.columnCount(); ++column)
      shownCaptions << units.List.headerItem()->text(column);
    QCOMPARE(shownCaptions, captions);
    QCOMPARE(units.List.columnWidth(0), 200);
    // A column shows its caption whole, with room for the sort mark; one without has no room.
    const QFontMetrics metrics = units.List.header()->fontMetrics();
    for (int column = 1; column < 7; ++column)
      if (captions[column].isEmpty())
        QCOMPARE(units.List.columnWidth(column), 0);
      else
        QVERIFY(units.List.columnWidth(column) >= metrics.horizontalAdvance(captions[column]) + 20);
    // isVisible is true just when all the parents are shown too, so this check relies on the
    // window having been shown by TUnits.
    QCOMPARE(units.Child<QWidget>("pnTroopFilter").isVisible(), tab == TabTroops);
    // Units of class 4 are listed on no tab.
    for (const char* key : {"townsfolk", "wagon_train"}) QVERIFY(!units.Listed(key));
    // The first unit is the one edited.
    QCOMPARE(units.List.currentItem(), units.List.topLevelItem(0));
    QCOMPARE(units.ShownKey(), units.KeyOf(*units.List.topLevelItem(0)));
    QVERIFY(units.Editor.isEnabled());
  }

  void OptionsRecomputeTheValuesAndTheOrder() {
    TUnits units;
    // The item is held by reference through a sort and a recomputation. The last check compares
    // against the same address, so it also shows that these steps move items instead of making new
    // ones.
    QTreeWidgetItem& militia = *units.ItemOf("north_militia");
    QStringList values;
    for (int column = 1; column < 7; ++column) values << militia.text(column);
    // Skill, charge, defence, armour, morale and rating with no option checked.
    QCOMPARE(values, (QStringList{"2", "2", "1", "0", "2", "0.243"}));

    // Sorting by rating comes first so that the option changes the sort key itself: the list has
    // to take new texts and a new order from one click, and the focus has to stay on the militia.
    units.ClickColumn(6);
    units.List.setCurrentItem(&militia);
    units.Check(units.Calc, OptionNumbers, true);
    const tRatingOptions options = tRatingOptions().set(OptionNumbers);
    // Infinity lets the first item pass the comparison whatever its rating is.
    double previous = std::numeric_limits<double>::infinity();
    for (int i = 0; i < units.List.topLevelItemCount(); ++i) {
      QTreeWidgetItem& item = *units.List.topLevelItem(i);
      const double rating = UnitRating(units.Row(units.KeyOf(item)), options);
      QCOMPARE(item.text(6), ToQt(RatingText(rating)));
      QVERIFY2(rating <= previous, qPrintable(units.KeyOf(item)));
      previous = rating;
    }
    QCOMPARE(units.List.currentItem(), &militia);
  }

  void ClassFilterListsUnitsOfItsKind_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QStringList>("unlisted");
    // A unit can belong to several kinds: steppe_lancers are both fast and light cavalry,
    // north_swordsmen both medium and assault infantry. The unlisted units are near misses, such
    // as the same weight on foot or the same weapon on horseback.
    QTest::newRow("fast cavalry") << 0 << "steppe_lancers"
                                  << QStringList{"north_medium_cav", "north_skirmishers"};
    QTest::newRow("light cavalry")
        << 1 << "steppe_lancers" << QStringList{"steppe_medium_cav", "north_militia"};
    QTest::newRow("medium cavalry")
        << 2 << "north_medium_cav" << QStringList{"steppe_lancers", "coast_knights"};
    QTest::newRow("heavy cavalry")
        << 3 << "coast_knights" << QStringList{"north_medium_cav", "north_heavy_inf"};
    QTest::newRow("spear cavalry")
        << 4 << "north_light_cav" << QStringList{"north_horse_javelins", "north_militia"};
    QTest::newRow("missile cavalry")
        << 5 << "north_horse_javelins" << QStringList{"north_light_cav", "north_archers"};
    QTest::newRow("artillery") << 6 << "ballista" << QStringList{"north_militia", "river_boat"};
    QTest::newRow("fodder") << 7 << "south_slingers" << QStringList{"south_archers"};
    QTest::newRow("fast infantry")
        << 8 << "north_javelinmen" << QStringList{"north_archers", "north_light_cav"};
    QTest::newRow("light infantry") << 9 << "north_spearmen" << QStringList{"north_axemen"};
    QTest::newRow("medium infantry")
        << 10 << "north_swordsmen" << QStringList{"north_spearmen", "north_heavy_inf"};
    QTest::newRow("heavy infantry")
        << 11 << "north_heavy_inf" << QStringList{"north_swordsmen", "coast_knights"};
    QTest::newRow("spear infantry") << 12 << "north_spearmen" << QStringList{"north_militia"};
    QTest::newRow("missile infantry")
        << 13 << "north_archers" << QStringList{"north_militia", "north_horse_javelins"};
    QTest::newRow("assault infantry")
        << 14 << "north_swordsmen" << QStringList{"north_shieldbearers", "west_scouts"};
    // Even this filter leaves out ships, agents and townsfolk, because the troops tab restricts
    // the classes before the filter applies.
    QTest::newRow("all") << 15 << "ballista" << QStringList{"river_boat", "spy", "townsfolk"};
  }

  void ClassFilterListsUnitsOfItsKind() {
    QFETCH(int, filter);
    QFETCH(QString, listed);
    QFETCH(QStringList, unlisted);
    TUnits units;
    // TUnits starts with the "all" item checked, so the tested filter is added first and "all" is
    // then removed. For the last data row nothing changes.
    units.CheckOnly(units.Frame.ClassFilter(), {filter});
    QVERIFY(units.Listed(listed));
    for (const QString& key : unlisted) QVERIFY2(!units.Listed(key), qPrintable(key));
  }

  void SetFiltersHaveTheirWildcards() {
    TTestDialogs dialogs;
    TUnits units;
    const tStringList& factions = units.Data.List(ListFactions);
    // By default only "all factions" is checked, which every unit passes.
    QCOMPARE(units.List.topLevelItemCount(), 152);
    // The ordinal of a faction is its index in the data's list, so it is looked up by name and not
    // written as a number.
    units.CheckOnly(units.Factions, {factions.IndexOfName("velmora")});
    for (const char* key : {"west_militia", "merc_spearmen", "ballista"})
      QVERIFY(units.Listed(key));
    QVERIFY(!units.Listed("north_militia"));
    // Velmora stays checked here. The wildcard wins over the other checked items, so north_militia
    // comes back without any further click.
    units.Check(units.Factions, AllFactions, true);
    QVERIFY(units.Listed("north_militia"));

    // A unit of every period, or of none, passes whatever periods are checked.
    units.CheckOnly(units.Periods, {});
    QVERIFY(units.Listed("north_militia"));
    QVERIFY(!units.Listed("north_axemen"));
    // The periods are cleared directly in the table, behind the frame's back, so the list has to
    // be rebuilt before the change can show. The reference cast throws if the column is not a set.
    tKVDTableRow& axemen = units.Data.Table(TableUnits).Row(units.Position("north_axemen"));
    dynamic_cast<tKVDEnumSet&>(axemen.Field(ColumnPeriods)).SetMembers({});
    units.Frame.RebuildList();
    QVERIFY(units.Listed("north_axemen"));

    // A unit of no culture passes whatever cultures are checked.
    units.CheckOnly(units.Cultures, {});
    QVERIFY(units.Listed("merc_spearmen"));
    QVERIFY(!units.Listed("north_militia"));
    // Filtering with no pending edits asks nothing, although the shown unit was filtered out on
    // the way.
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void AnswerDecidesWhatBecomesOfTheEdits_data() {
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownCost");
    // "yes" stores the typed 999 and moves on to north_spearmen, whose own cost is 200; "no" moves
    // on too but leaves 120 in the table; "cancel" stores nothing and stays on north_militia with
    // 999 still in the grid.
    QTest::newRow("yes") << TAnswer::Yes << "999"
                         << "north_spearmen"
                         << "200";
    QTest::newRow("no") << TAnswer::No << "120"
                        << "north_spearmen"
                        << "200";
    QTest::newRow("cancel") << TAnswer::Cancel << "120"
                            << "north_militia"
                            << "999";
  }

  void AnswerDecidesWhatBecomesOfTheEdits() {
    QFETCH(TAnswer, answer);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, shownCost);
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_militia");
    units.Enter(GroupProduction, "Стоимость найма", "999");
    // Queued after the typing and before the selection, so the answer goes to the question that
    // leaving the unit raises.
    dialogs.Answers = {answer};
    units.Choose("north_spearmen");
    QCOMPARE(dialogs.Messages, QStringList{Question});
    QCOMPARE(dialogs.Captions, QStringList{"Запрос"});
    QCOMPARE(units.TableText("north_militia", ColumnRecruitCost), stored);
    QCOMPARE(units.ShownKey(), shown);
    QCOMPARE(units.Shown(GroupProduction, "Стоимость найма"), shownCost);
    QVERIFY(units.Editor.isEnabled());
    // The list's focus is on the unit the editor shows.
    QCOMPARE(units.List.currentItem(), units.ItemOf(shown));
  }

  void EmptiedListAsksAtOnceAndCancelKeepsTheEdits() {
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_militia");
    units.Enter(GroupProduction, "Стоимость найма", "999");
    // "All" was the one checked item, so unchecking it empties the list. No answer is queued, and
    // the outcome expected below is that of a cancel: the unit stays in the editor although no
    // item stands for it.
    units.Check(units.Frame.ClassFilter(), AllClasses, false);
    QCOMPARE(units.List.topLevelItemCount(), 0);
    QCOMPARE(dialogs.Messages, QStringList{Question});
    QVERIFY(units.Editor.isEnabled());
    QCOMPARE(units.ShownKey(), "north_militia");
    QCOMPARE(units.Shown(GroupProduction, "Стоимость найма"), "999");

    // The cancel action drops them.
    units.Frame.ShowCurrentRow();
    QCOMPARE(units.Shown(GroupProduction, "Стоимость найма"), "120");
    QCOMPARE(units.TableText("north_militia", ColumnRecruitCost), "120");
  }

  void EditedUnitFilteredOutIsCommittedWithYes() {
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_militia");
    units.Enter(GroupProduction, "Стоимость найма", "999");
    dialogs.Answers = {TAnswer::Yes};
    // While artillery is being checked "all" still holds, so the militia leaves the list when
    // "all" is unchecked. That makes one question, one commit, and a list of the 10 artillery
    // units with the first of them shown.
    units.CheckOnly(units.Frame.ClassFilter(), {6}); // artillery
    QCOMPARE(dialogs.Messages, QStringList{Question});
    QCOMPARE(units.TableText("north_militia", ColumnRecruitCost), "999");
    QCOMPARE(units.List.topLevelItemCount(), 10);
    QCOMPARE(units.ShownKey(), units.KeyOf(*units.List.topLevelItem(0)));
    QCOMPARE(units.List.currentItem(), units.List.topLevelItem(0));
  }

  void ClassChangedToShipMovesTheUnitToTheShipsTab() {
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_light_cav");
    // The class is typed as its number. It takes effect when the row is committed, which the
    // answer to the next selection does.
    units.Enter(GroupMain, "Класс", "3");
    dialogs.Answers = {TAnswer::Yes};
    units.Choose("north_militia");
    QCOMPARE(dialogs.Messages, QStringList{Question});
    QCOMPARE(UnitClass(units.Row("north_light_cav")), ClassShip);
    QVERIFY(!units.Listed("north_light_cav"));
    QCOMPARE(units.ShownKey(), "north_militia");
    units.ShowTab(TabShips);
    QVERIFY(units.Listed("north_light_cav"));
    // The 14 ships of the demo data and the moved unit. The message count stays at one because the
    // edits were already committed before the tab was switched.
    QCOMPARE(units.List.topLevelItemCount(), 15);
    QCOMPARE(dialogs.Messages.size(), 1);
  }

  void RenamedPluralIsWrittenWithoutAQuestion() {
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_militia");
    // Changes a name and no cell of the row. Names are kept in a string file, apart from the unit
    // table, so leaving the unit writes them without asking.
    units.Edit("edPlural").setText("Ополчение севера");
    units.Choose("north_spearmen");
    QVERIFY(dialogs.Messages.isEmpty());
    QCOMPARE(ToQt(units.Data.StringFile(LocUnitNames).ValueOf("north_militia_Plural")),
             "Ополчение севера");
    QCOMPARE(units.TableText("north_militia", ColumnRecruitCost), "120");
    // Listed takes the caption from the string file, so it succeeds when the list's item has been
    // given the new text as well.
    QVERIFY(units.Listed("north_militia"));
    QCOMPARE(units.ItemOf("north_militia")->text(0), "Ополчение севера");
  }

  void SortingByAStatisticPutsLargerValuesFirst_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("options");
    // Each row pairs a column with the options checked before the click, so both the displayed
    // value and the order have to reflect them.
    QTest::newRow("skill") << 1 << QList<int>{};
    QTest::newRow("charge with its bonuses") << 2 << QList<int>{0, 2, 4, 6};
    QTest::newRow("defence with shields") << 3 << QList<int>{0, 1, 2};
    QTest::newRow("armour") << 4 << QList<int>{1, 5};
    QTest::newRow("morale") << 5 << QList<int>{3};
    QTest::newRow("rating") << 6 << QList<int>{};
    QTest::newRow("rating for numbers and costs") << 6 << QList<int>{7, 8};
    QTest::newRow("rating with every option") << 6 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
  }

  void SortingByAStatisticPutsLargerValuesFirst() {
    QFETCH(int, column);
    QFETCH(QList<int>, options);
    TUnits units;
    tRatingOptions checked;
    for (int option : options) {
      units.Check(units.Calc, option, true);
      checked.set(option);
    }
    // Taken after the options are set and before the click, because this is the order that equal
    // values must keep.
    const QStringList before = units.Keys();
    units.ClickColumn(column);
    const QStringList keys = units.Keys();
    QCOMPARE(keys.size(), 152);
    // Gives the unrounded value. Ratings such as 0.2431 and 0.2434 may look alike in the list and
    // must still be in the right order, so the order is checked on numbers and the text
    // separately.
    auto value = [&](const QString& key) {
      return column == 6 ? UnitRating(units.Row(key), checked)
                         : UnitStatistic(units.Row(key), column, checked);
    };
    for (int i = 0; i < keys.size(); ++i) {
      const std::string text =
          column == 6 ? RatingText(value(keys[i])) : StatisticText(value(keys[i]));
      QCOMPARE(units.List.topLevelItem(i)->text(column), ToQt(text));
      if (i == 0) continue;
      QVERIFY2(value(keys[i - 1]) >= value(keys[i]), qPrintable(keys[i]));
      // Equal values keep their order.
      if (value(keys[i - 1]) == value(keys[i]))
        QVERIFY2(before.indexOf(keys[i - 1]) < before.indexOf(keys[i]), qPrintable(keys[i]));
    }
  }

  // Units of equal values keep the order they were listed in, by each statistic as by the
  // rating: the order of a stable sort that computes both values anew at every comparison.
  void EqualValuesKeepTheOrderTheyWereListedIn_data() {
    QTest::addColumn<int>("column");
    for (int column = 1; column <= 6; ++column) QTest::addRow("column %d", column) << column;
  }

  void EqualValuesKeepTheOrderTheyWereListedIn() {
    QFETCH(int, column);
    TUnits units;
    // Three more units valued as north_militia: every cell but the key taken from its row.
    const std::string militia = units.Row("north_militia").Format();
    // The key is followed by the militia's row from its first tab on, so all other cells are equal
    // and the four units tie in each of the six columns.
    for (std::string key : {"south_slingers", "north_spearmen", "coast_knights"})
      units.Data.Table(TableUnits)
          .Row(units.Position(ToQt(key)))
          .Parse(key + militia.substr(militia.find('\t')));
    // The rows were changed without the frame knowing, so it is bound and filled again to show the
    // new values.
    units.Refresh();
    tRatingOptions checked;
    for (int option : {OptionSupportRanks, OptionShield, OptionNumbers, OptionTrainingAndUpkeep}) {
      units.Check(units.Calc, option, true);
      checked.set(option);
    }
    auto value = [&](const QString& key) {
      return column == 6 ? UnitRating(units.Row(key), checked)
                         : UnitStatistic(units.Row(key), column, checked);
    };
    // Read after the options are set, so that the stable sort starts from the same order as the
    // click does.
    QStringList expected = units.Keys();
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const QString& a, const QString& b) { return value(a) > value(b); });
    units.ClickColumn(column);
    QCOMPARE(units.Keys(), expected);
    // The list made anew, as a filter's click makes it, lists equal values in the table's order.
    QStringList anew = expected;
    // Positions are unique, so a plain sort is enough to restore the table's order; the stable
    // sort after it then leaves ties in that order.
    std::sort(anew.begin(), anew.end(), [&](const QString& a, const QString& b) {
      return units.Position(a) < units.Position(b);
    });
    std::stable_sort(anew.begin(), anew.end(),
                     [&](const QString& a, const QString& b) { return value(a) > value(b); });
    // The rebuilt list is still sorted by the clicked column, but the order from before the
    // rebuild no longer decides between equal values.
    units.Frame.RebuildList();
    QCOMPARE(units.Keys(), anew);
  }

  void ComparisonCarriesAcrossTabsUntilTheAgentsTab() {
    TUnits units;
    units.ClickColumn(4); // armour
    units.ShowTab(TabShips);
    // The header is not clicked again after the switch: the comparison chosen on the troops tab
    // orders the ships.
    QCOMPARE(units.Keys(), (QStringList{"carrack", "war_galley", "great_galley", "strug",
                                        "longship", "knorr", "galley", "bark", "river_boat", "cog",
                                        "holk", "dromon", "flag_carrack", "fireship"}));
    units.ClickColumn(1); // crew
    const QStringList byCrew = {"flag_carrack", "great_galley", "dromon",   "carrack", "war_galley",
                                "galley",       "holk",         "longship", "cog",     "strug",
                                "bark",         "river_boat",   "knorr",    "fireship"};
    QCOMPARE(units.Keys(), byCrew);
    // The empty last column has no ship value behind it: the order stays.
    units.List.setColumnWidth(6, 40);
    // The column is empty on this tab and has no width, so it was widened to give the click
    // something to hit.
    units.ClickColumn(6);
    QCOMPARE(units.Keys(), byCrew);

    // Troops have no ship values: the table's order.
    units.ShowTab(TabTroops);
    QCOMPARE(units.Keys().mid(0, 3),
             (QStringList{"north_militia", "north_spearmen", "north_axemen"}));

    // Passing through the agents tab drops the chosen comparison, so the troops come back ordered
    // by caption. The strict comparison also proves that no two neighbours have equal captions.
    units.ShowTab(TabAgents);
    units.ShowTab(TabTroops);
    const QStringList keys = units.Keys();
    for (int i = 1; i < keys.size(); ++i)
      QVERIFY(CompareTexts(FromQt(units.Caption(keys[i - 1])), FromQt(units.Caption(keys[i])),
                           true) < 0);
  }

  void AcceptOnTheShipsTabCommitsAndLeavesShipValues() {
    TTestDialogs dialogs;
    TUnits units;
    units.ShowTab(TabShips);
    units.Choose("carrack");
    units.Enter(ShipGrid, "Экипаж", "95");
    // The accept action.
    units.Frame.CommitRow();
    // Recomputing after the commit must refill the columns from the ship's cell and not with the
    // troops' statistics: crew shows the new 95 and the sixth column stays empty.
    units.Frame.UpdateRatings();
    QCOMPARE(dynamic_cast<const tKVDIntList&>(units.Row("carrack").Field(ColumnShip)).GetItem(0),
             95);
    QStringList values;
    for (int column = 1; column < 7; ++column) values << units.ItemOf("carrack")->text(column);
    QCOMPARE(values, (QStringList{"95", "8", "24", "3", "8", ""}));
    QCOMPARE(units.ShownKey(), "carrack");
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void BindingRenewsTheSetFiltersOnly() {
    TUnits units;
    // Changes one item in each kind of list, so that after the refresh it can be told which lists
    // kept their state and which were reset.
    units.Check(units.Calc, OptionMorale, true);
    units.Check(units.Frame.ClassFilter(), 6, true);
    units.Check(units.Factions, AllFactions, false);
    units.Check(units.Cultures, 0, false);
    units.Refresh();
    QVERIFY(units.Calc.IsChecked(OptionMorale));
    QVERIFY(units.Frame.ClassFilter().IsChecked(6));
    // The factions go back to the wildcard alone, while the cultures and periods below go back to
    // all checked.
    for (int i = 0; i < units.Factions.Count(); ++i)
      QCOMPARE(units.Factions.IsChecked(i), units.Factions.Ordinal(i) == AllFactions);
    for (CheckListBox* list : {&units.Cultures, &units.Periods})
      for (int i = 0; i < list->Count(); ++i) QVERIFY(list->IsChecked(i));
    QCOMPARE(units.Periods.Count(), 3);
    for (int i = 0; i < units.Periods.Count(); ++i) QVERIFY(units.Periods.Ordinal(i) != AllPeriods);
    QCOMPARE(units.List.topLevelItemCount(), 152);
  }

  // Run under AddressSanitizer, this shows that nothing reads a row freed by a load the frame is
  // not yet bound to.
  void LoadOfFewerRowsLeavesNothingOnAFreedRow() {
    TTestDialogs dialogs;
    TUnits units;
    units.Choose("north_archers");
    // Sorting by rating makes the list depend on row values, which a later click must not read
    // from freed rows.
    units.ClickColumn(6);
    QTemporaryDir dir;
    // The data is loaded without Refresh, so until that call the frame works with a list and a
    // unit that describe the former table.
    units.Data.LoadDirectory(ShorterDemo(dir));
    const tKVDTable& table = units.Data.Table(TableUnits);
    QCOMPARE(table.RowCount(), 9);
    // With the first row gone the rows after it stand one place higher, so a position remembered
    // from before the load now names a different unit. The row's text is kept to show that it
    // stays unchanged.
    const std::string longbowmen = table.Row(5).Format();

    // The unit's place holds another unit now: nothing is committed into it.
    units.Enter(GroupProduction, "Стоимость найма", "999");
    units.Frame.CommitRow();
    QCOMPARE(table.Row(5).Format(), longbowmen);
    // A drop before binding.
    units.Frame.ShowCurrentRow();
    QVERIFY(!units.Editor.isEnabled());
    // Whatever the user does meanwhile reads only rows that still exist.
    units.ClickColumn(6);
    units.Frame.UpdateRatings();
    // The list still has its items from the larger table, and the last one may stand for a row
    // beyond the nine that are left.
    units.List.setCurrentItem(units.List.topLevelItem(units.List.topLevelItemCount() - 1));
    units.ShowTab(TabShips);
    units.ShowTab(TabTroops);

    units.Data.LoadDirectory(VORKANT_DATA "/demo-game");
    units.Refresh();
    QCOMPARE(units.List.topLevelItemCount(), 152);
    QCOMPARE(units.ShownKey(), units.KeyOf(*units.List.currentItem()));
    QCOMPARE(units.TableText("north_archers", ColumnRecruitCost), "240");
    QVERIFY(dialogs.Messages.isEmpty());
  }

  void DetachedListSelectsNothing() {
    TUnits units;
    units.Frame.Detach();
    // Read after Detach, so the check concerns the selection alone and not what Detach does to the
    // editor.
    const QString shown = units.ShownKey();
    units.List.setCurrentItem(units.List.topLevelItem(5));
    QCOMPARE(units.ShownKey(), shown);
  }
};

QTEST_MAIN(UTEFrameTest)
#include "UTEFrameTest.moc"
