// The chart of the troops on the units page and the comparison with the base data, through the
// main window: the chart holds what the list shows and follows filters, options and edits; a
// click on a point selects its unit as a click in the list does; compared with the standard
// data, the list shows each troop's change of rating and rank and the chart its arrow.
#include "TroopChart.h"

#include "CheckListBox.h"
#include "EditorWindow.h"
#include "GridTyping.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TREFrame.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "UnitRatings.h"
#include "ValueListEditor.h"

#include <QChart>
#include <QCheckBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>

using namespace vorkant;

namespace {

constexpr int GroupProduction = 5 * ItemCodeBase;
constexpr int RatingColumn = 6;
enum : int { RatingChangeColumn = 7, RankChangeColumn = 8 };
constexpr int AllClasses = 15;
constexpr int HeavyInfantry = 11;

// The units page's troop list and chart.
struct TTroops {
  TEditorWindow& e;
  TUnitTableEditor& Page = *e.window.uteMain;
  QTreeWidget& List = TEditorWindow::In<QTreeWidget>(Page, "lvUnits");
  TTroopChart& Chart = TEditorWindow::In<TTroopChart>(Page, "chTroops");
  CheckListBox& Calc = TEditorWindow::In<CheckListBox>(Page, "clbCalc");
  CheckListBox& Classes = TEditorWindow::In<CheckListBox>(Page, "clbFilter");
  QCheckBox& Compare = TEditorWindow::In<QCheckBox>(Page, "cbCompare");

  explicit TTroops(TEditorWindow& editor) : e(editor) {
    e.ShowUnits();
    e.window.resize(1400, 1000);
    QApplication::processEvents();
  }

  // As the user clicks a check box of a list.
  static void Click(CheckListBox& list, int item) { ClickCheck(list, item, !list.IsChecked(item)); }

  int Position(const std::string& unit) const { return UnitPosition(*e.window.Data(), unit); }
  QString Plural(const std::string& unit) const {
    return ToQt(UnitText(*e.window.Data(), unit, tUnitText::Plural));
  }

  QTreeWidgetItem& Item(const std::string& unit) const {
    const auto items = List.findItems(Plural(unit), Qt::MatchExactly);
    if (items.size() != 1) qFatal("%s is listed %d times", unit.c_str(), int(items.size()));
    return *items.front();
  }

  // Each listed troop as its cost and the text the list shows of the chart's value.
  std::vector<std::pair<double, QString>> Listed(int column) const {
    const tKVDTable& units = e.window.Data()->Table(TableUnits);
    std::map<QString, double> costs;
    for (int r = 0; r < units.RowCount(); ++r)
      costs[Plural(units.RowName(r))] = units.Row(r).Field(ColumnRecruitCost).IntValue();
    std::vector<std::pair<double, QString>> listed;
    for (int i = 0; i < List.topLevelItemCount(); ++i)
      listed.emplace_back(costs.at(List.topLevelItem(i)->text(0)),
                          List.topLevelItem(i)->text(column));
    std::sort(listed.begin(), listed.end());
    return listed;
  }

  // Every point the chart draws for a troop, as its cost and its value written as the list does.
  std::vector<std::pair<double, QString>> Charted(int column) const {
    std::vector<std::pair<double, QString>> charted;
    for (const QPointF& point : Chart.Points())
      charted.emplace_back(point.x(), QString::fromStdString(column == RatingColumn
                                                                 ? RatingText(point.y())
                                                                 : StatisticText(point.y())));
    std::sort(charted.begin(), charted.end());
    return charted;
  }

  void ClickPoint(const std::string& unit) {
    const QPoint place = Chart.ViewPositionOf(Position(unit));
    QTest::mouseClick(qobject_cast<QGraphicsView*>(&Chart.ViewWidget())->viewport(), Qt::LeftButton,
                      {}, place);
  }
};

void SetCost(TEditorWindow& e, const std::string& unit, const QString& cost) {
  e.ChooseUnit(unit);
  ValueListEditor& grid = e.UnitGrid(GroupProduction);
  EnterValue(grid, RowOfCode(grid, ColumnRecruitCost), cost);
}

} // namespace

class TroopChartTest : public QObject {
  Q_OBJECT

private slots:
  void holdsTheListedTroopsAndFollowsFiltersOptionsAndEdits() {
    TEditorWindow e;
    TTroops troops(e);
    const auto agree = [&](int column) {
      QCOMPARE(troops.Charted(column), troops.Listed(column));
      QVERIFY(!troops.Listed(column).empty());
    };
    QCOMPARE(troops.Chart.ShownValue(), TTroopChart::RatingValue);
    agree(RatingColumn);

    // Only heavy infantry.
    TTroops::Click(troops.Classes, AllClasses);
    TTroops::Click(troops.Classes, HeavyInfantry);
    const int heavy = troops.List.topLevelItemCount();
    QVERIFY(heavy > 0 && heavy < 40);
    agree(RatingColumn);
    // The legend names the classes the points are coloured by, and only those shown.
    QStringList legend;
    for (QLegendMarker* marker : troops.Chart.Chart().legend()->markers())
      if (marker->isVisible()) legend << marker->label();
    QCOMPARE(legend, QStringList{"Тяжелая пехота"});
    TTroops::Click(troops.Classes, HeavyInfantry);
    TTroops::Click(troops.Classes, AllClasses);

    // Ratings related to numbers and costs move the points upward.
    const auto before = troops.Charted(RatingColumn);
    TTroops::Click(troops.Calc, OptionNumbers);
    TTroops::Click(troops.Calc, OptionTrainingAndUpkeep);
    QVERIFY(troops.Charted(RatingColumn) != before);
    agree(RatingColumn);

    // Sorted by a statistic, the chart shows it.
    emit troops.List.header()->sectionClicked(2);
    QCOMPARE(troops.Chart.ShownValue(), 1);
    agree(2);

    // An accepted cost moves its troop across.
    SetCost(e, "north_axemen", "977");
    e.window.actPost->trigger();
    QCOMPARE(troops.Chart.PointOf(troops.Position("north_axemen"))->x(), 977.0);
    agree(2);
    // Undone, it moves back.
    e.window.actUndo->trigger();
    QCOMPARE(troops.Chart.PointOf(troops.Position("north_axemen"))->x(), 360.0);
    agree(2);
  }

  void aClickOnAPointSelectsItsUnitAfterTheQuestion() {
    TEditorWindow e;
    TTroops troops(e);
    SetCost(e, "north_spearmen", "977");
    const int spearmen = troops.Position("north_spearmen");
    // A troop whose point stands alone, so that a click can only mean it.
    const tKVDTable& units = e.window.Data()->Table(TableUnits);
    int alone = 0;
    while (alone == spearmen ||
           troops.Chart.TroopsAt(troops.Chart.ViewPositionOf(alone)).size() != 1)
      ++alone;
    const std::string chosen = units.RowName(alone);
    // Hovering names it.
    QCOMPARE(troops.Chart.TextAt(troops.Chart.ViewPositionOf(alone)).section('\n', 0, 0),
             troops.Plural(chosen));

    e.dialogs.Answers = {TAnswer::Cancel};
    troops.ClickPoint(chosen);
    QCOMPARE(e.dialogs.Messages.back(), QString("Данные юнита изменены. Принять изменения?"));
    QCOMPARE(troops.List.currentItem(), &troops.Item("north_spearmen"));

    e.dialogs.Answers = {TAnswer::Yes};
    troops.ClickPoint(chosen);
    QCOMPARE(troops.List.currentItem(), &troops.Item(chosen));
    QCOMPARE(troops.Chart.PointOf(spearmen)->x(), 977.0);
    QCOMPARE(units.Row(spearmen).Field(ColumnRecruitCost).IntValue(), 977);
  }

  // The standard folder is the base: a case changes it or the data, and the list and chart show
  // what the ratings compared give.
  void comparedWithTheBaseEachTroopShowsItsChange() {
    struct TCase {
      const char* Name;
      std::function<void(TEditorWindow&)> Change;
      const char* Unit; // the troop that changed, or none
      bool New;
    };
    const auto editBase = [](const std::string& from, const std::string& to) {
      return [from, to](TEditorWindow& e) {
        const auto file = e.folder.root / "Standard/data/ab_units.txt";
        std::string bytes = ReadAll(file);
        const size_t at = bytes.find(from);
        if (at == std::string::npos) qFatal("no %s", from.c_str());
        WriteAll(file, bytes.replace(at, from.size(), to));
      };
    };
    const TCase cases[] = {
        {"none changed", [](TEditorWindow&) {}, nullptr, false},
        {"a unit made stronger",
         editBase("skill( 3 ), charge( 2 ), defence( 3 ), armour( 1 )",
                  "skill( 1 ), charge( 1 ), defence( 1 ), armour( 1 )"),
         "north_spearmen", false},
        {"a unit made cheaper",
         [](TEditorWindow& e) {
           SetCost(e, "north_axemen", "60");
           e.window.actPost->trigger();
         },
         "north_axemen", false},
        {"a new unit", editBase("\nnorth_axemen\t", "\nnorth_axemen_gone\t"), "north_axemen", true},
    };
    for (const TCase& c : cases) {
      qInfo("%s", c.Name);
      TEditorWindow e;
      TTroops troops(e);
      TTroops::Click(troops.Calc, OptionTrainingAndUpkeep);
      c.Change(e);
      troops.Compare.click();
      QVERIFY(troops.Compare.isChecked());
      QCOMPARE(troops.List.headerItem()->text(RatingChangeColumn), QString("Δ рейтинга"));

      const auto base = CoreData(e.folder.root / "Standard");
      const tRatingOptions options = tRatingOptions().set(OptionTrainingAndUpkeep);
      const tKVDTable& units = e.window.Data()->Table(TableUnits);
      for (const tRatingChange& change : CompareRatings(units, base->Table(TableUnits), options)) {
        const std::string unit = units.RowName(change.Row);
        const QTreeWidgetItem& item = troops.Item(unit);
        const bool changed = c.Unit && unit == c.Unit;
        if (changed && c.New) {
          QCOMPARE(item.text(RatingChangeColumn), QString("новый"));
          QVERIFY(troops.Chart.TextAt(troops.Chart.ViewPositionOf(change.Row))
                      .contains("Нет в базовых данных"));
          continue;
        }
        QCOMPARE(item.text(RatingChangeColumn),
                 ToQt(RatingChangeText(change.Rating - *change.BaseRating)));
        QCOMPARE(item.text(RankChangeColumn), ToQt(RankChangeText(*change.BaseRank - change.Rank)));
        QCOMPARE(item.text(RatingChangeColumn) != "0.000", changed);
      }
      if (!c.Unit || c.New) {
        QVERIFY(troops.Chart.Arrows().empty());
        continue;
      }
      // One arrow, from the base's point to the troop's point now.
      QCOMPARE(troops.Chart.Arrows().size(), size_t{1});
      QCOMPARE(troops.Chart.Arrows().front().To, *troops.Chart.PointOf(troops.Position(c.Unit)));
      const int rise = troops.Item(c.Unit).text(RankChangeColumn).toInt();
      QVERIFY(troops.Chart.Arrows().front().To.y() > troops.Chart.Arrows().front().From.y());
      QVERIFY(rise >= 0);

      // Turned off, the list and chart are as before.
      troops.Compare.click();
      QCOMPARE(troops.List.headerItem()->text(RatingChangeColumn), QString());
      QVERIFY(troops.Chart.Arrows().empty());
    }
  }

  void theChartIsSavedAsAnImage() {
    TEditorWindow e;
    TTroops troops(e);
    for (const auto& [action, name, start] :
         {std::tuple("actSaveChartPng", "chart.png", QByteArray("\x89PNG")),
          std::tuple("actSaveChartSvg", "chart.svg", QByteArray("<?xml"))}) {
      e.dialogs.Files = {e.folder.Path(name)};
      TEditorWindow::In<QAction>(troops.Chart, action).trigger();
      const std::string bytes = ReadAll(e.folder.root / name);
      QVERIFY2(QByteArray::fromStdString(bytes).startsWith(start), name);
    }
    QVERIFY(QByteArray::fromStdString(ReadAll(e.folder.root / "chart.svg")).contains("<svg"));
    QVERIFY(e.dialogs.Messages.isEmpty());
  }
};

QTEST_MAIN(TroopChartTest)
#include "TroopChartTest.moc"
