/*
 * Lists the units of the shown tab and keeps that list, the troop chart and the row editor on the
 * same unit. BindData ties a data set to the page and ends in RebuildList, which turns table rows
 * into items, sorts them, hands them to the list, draws the chart from them and then chooses a
 * current item. The selection belongs to Working; the list's signals are blocked wherever the list
 * merely follows it. Comparison and SortColumn outlive a rebuild, so an order carries over to the
 * next filling. Handlers run inside Guarded, which turns table errors into messages.
 */
#include "UTEFrame.h"

#include "CheckListBox.h"
#include "Collation.h"
#include "Dialogs.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TextHelpers.h"
#include "TroopChart.h"
#include "TroopClasses.h"
#include "UnitColumns.h"
#include "UnitEditFrame.h"
#include "UnitRatings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <vector>

namespace vorkant {
namespace {

// Set members the filters treat apart: every faction, every period.
constexpr int AllFactions = 1;
// BindData takes the item with this ordinal out of the period list, since PassesPeriod lets units
// with this member through whatever is checked.
constexpr int AllPeriods = 0;

// Column 0 holds the caption, 1 to 5 a troop's statistics or a ship's values, 6 to 8 the rating
// and its two changes. Columns a tab does not use stay in the list with width 0.
constexpr int ListColumnCount = 9;
constexpr int RatingColumn = 6;
constexpr int RatingChangeColumn = 7;
constexpr int RankChangeColumn = 8;
// Entries 15 to 19 of the unit parameter list give the captions of the five statistics.
constexpr int FirstListedParameter = 15;
constexpr int FilterPanelHeight = 159;
constexpr int EditorWidth = 481;
constexpr int ChartHeight = 360;
// Gives the bool argument of CreateFilterList a readable name at the call; being unscoped, the
// enum converts to bool by itself.
enum TOrder : bool { Unsorted = false, Sorted = true };

// The cast to a reference throws std::bad_cast if the column does not hold a set, so a wrong
// column number fails at once.
const tKVDEnumSet& SetOf(const tKVDTableRow& unit, int column) {
  return dynamic_cast<const tKVDEnumSet&>(unit.Field(column));
}

// The filter works with an item's ordinal and not with Class, which serves the compile-time check
// below and marks the TroopAny entry when the legend captions are made.
struct TClassFilter {
  tTroopClass Class;
  const char16_t* Caption;
};

// The items of clbFilter, in list order: an item's ordinal is its troop class.
constexpr TClassFilter ClassFilters[] = {
    {TroopFastCavalry, u"Быстрая конница"},
    {TroopLightCavalry, u"Легкая конница"},
    {TroopMediumCavalry, u"Средняя конница"},
    {TroopHeavyCavalry, u"Тяжелая конница"},
    {TroopSpearCavalry, u"Копейная конница"},
    {TroopMissileCavalry, u"Стрелковая конница"},
    {TroopArtillery, u"Артиллерия"},
    {TroopFodder, u"Пушечное мясо"},
    {TroopFastInfantry, u"Быстрая пехота"},
    {TroopLightInfantry, u"Легкая пехота"},
    {TroopMediumInfantry, u"Средняя пехота"},
    {TroopHeavyInfantry, u"Тяжелая пехота"},
    {TroopSpearInfantry, u"Копейная пехота"},
    {TroopMissileInfantry, u"Стрелковая пехота"},
    {TroopAssaultInfantry, u"Штурмовая пехота"},
    {TroopAny, u"Все"},
};
// The chart's legend names the troops of no other class so.
constexpr char16_t OtherTroops[] = u"Прочие";

// Entry i must have class i: PassesClass casts an item's ordinal straight to tTroopClass, and the
// chart finds a legend caption by class number. The size is compared first so that the loop cannot
// run past the array. An entry inserted or swapped out of order stops the build.
constexpr bool EveryClassInItsPlace() {
  if (std::size(ClassFilters) != TroopClassCount) return false;
  for (int i = 0; i < TroopClassCount; ++i)
    if (ClassFilters[i].Class != i) return false;
  return true;
}
static_assert(EveryClassInItsPlace());

// The items of clbCalc, in the order of the rating options.
const char16_t* const RatingOptionCaptions[RatingOptionCount] = {
    u"Бонусы за ряды поддержки", u"Бонусы за щит", u"Бонусы против конницы",
    u"Бонус к боевому духу",     u"Бронебойность", u"Улучшения брони",
    u"Улучшения атаки",          u"Численность",   u"Обучение и содержание",
};

// Items numbered in list order.
template <class T, class F> TOrdinalItems NumberedItems(const T& entries, F caption) {
  // The size before each append is the next ordinal, so the entries get 0, 1, 2 and so on.
  TOrdinalItems items;
  for (const auto& entry : entries)
    items.append({QString::fromUtf16(caption(entry)), static_cast<int>(items.size())});
  return items;
}

// False for an empty list: a filter with nothing checked passes a unit only where its own rule
// lets the unit through before the checks are asked.
template <class F> bool AnyOf(const std::vector<int>& ordinals, F&& condition) {
  return std::any_of(ordinals.begin(), ordinals.end(), std::forward<F>(condition));
}

// The checks of the four troop filters, read from their lists once for a whole list of units.
class TTroopFilter {
public:
  // All four parameters have the same type, so the compiler does not notice swapped arguments;
  // FillUnits passes them in this order.
  TTroopFilter(const CheckListBox& classes, const CheckListBox& factions,
               const CheckListBox& cultures, const CheckListBox& periods)
      : Classes(classes.CheckedOrdinals()), Factions(factions.CheckedOrdinals()),
        Cultures(cultures.CheckedOrdinals()), Periods(periods.CheckedOrdinals()) {}

  // Within one filter a single matching check is enough, but all four filters must agree. With two
  // classes and one state checked, a troop needs either of the classes and that state.
  bool Passes(const tKVDTableRow& unit, const tTroopTraits& traits) const {
    return PassesClass(traits) && PassesFaction(unit) && PassesCulture(unit) && PassesPeriod(unit);
  }

private:
  const std::vector<int> Classes, Factions, Cultures, Periods;

  // The range is tested before the cast, so an ordinal that is no class matches nothing.
  bool PassesClass(const tTroopTraits& unit) const {
    return AnyOf(Classes, [&](int item) {
      return item >= 0 && item < TroopClassCount &&
             IsOfTroopClass(unit, static_cast<tTroopClass>(item));
    });
  }

  // Ordinal 1 works from both sides: checked, it passes each unit; as a member of the unit, it
  // passes under any checked state. With nothing checked no unit passes, not even one with member
  // 1, unlike the culture and period filters.
  bool PassesFaction(const tKVDTableRow& unit) const {
    const tKVDEnumSet& factions = SetOf(unit, ColumnFactions);
    return AnyOf(Factions, [&](int ordinal) {
      return ordinal == AllFactions || factions.HasMember(ordinal) ||
             factions.HasMember(AllFactions);
    });
  }

  // A unit without cultures is not restricted by them and passes even when no culture is checked.
  bool PassesCulture(const tKVDTableRow& unit) const {
    const tKVDEnumSet& cultures = SetOf(unit, ColumnCultures);
    return cultures.Members().none() ||
           AnyOf(Cultures, [&](int ordinal) { return cultures.HasMember(ordinal); });
  }

  // Member 0 and an empty set both mean no restriction here, and both pass even when no period is
  // checked.
  bool PassesPeriod(const tKVDTableRow& unit) const {
    const tKVDEnumSet& periods = SetOf(unit, ColumnPeriods);
    return periods.HasMember(AllPeriods) || periods.Members().none() ||
           AnyOf(Periods, [&](int ordinal) { return periods.HasMember(ordinal); });
  }
};

// -1 when a comes first: larger values first, equal ones equal.
template <class T> int LargerFirst(T a, T b) {
  // For a = 5 and b = 3 this gives 0 - 1 = -1. Comparing instead of subtracting also makes two
  // infinities equal, where their difference would be NaN; SortedStatistic uses infinity for new
  // troops.
  return (a < b) - (b < a);
}

QString NumberText(const std::string& digits) {
  return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

// Right-aligns the values of a column for all its items at once: an alignment set on each item
// would cost every item a stored value more to make and to free.
class TRightAligned : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which fills the option from the model and could replace an
    // alignment set earlier.
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
  }
};

} // namespace

// A listed unit: its table position, its caption with the caption's collation head for sorting by
// caption, and the value a sort by another column orders it by, computed once before that sort.
class TUnitTableEditor::TUnitItem : public QTreeWidgetItem {
public:
  TUnitItem(const TUnitTableEditor& owner, int position, std::string caption)
      : QTreeWidgetItem(UserType), Owner(owner), Position(position), Caption(std::move(caption)),
        CaptionHead(CollationHead(Caption)) {}

  // Lets the list's own sort follow Compare, the same order RebuildList uses before the list has
  // the items. The cast requires that the list holds no other kind of item.
  bool operator<(const QTreeWidgetItem& other) const override {
    return Owner.Compare(*this, static_cast<const TUnitItem&>(other)) < 0;
  }

  // The caption and a troop's values are written when shown, not stored as texts: the list
  // paints only the items in sight, while a text stored in each would cost every item as much as
  // the item.
  QVariant data(int column, int role) const override {
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) return ToQt(Caption);
    if (ShowsTroopValues && role == Qt::DisplayRole && column >= 1 && column <= RankChangeColumn)
      return TroopValueText(column);
    // A ship's values come from here, as ShowShipValues stores them as ordinary item texts.
    return QTreeWidgetItem::data(column, role);
  }

  // Expects columns 1 to 8, which data ensures. Without a comparison the last two columns are
  // empty; for a troop with no base rating both show the word for new. A rank of 10 in the base
  // and 7 now gives 10 - 7 = 3, so a smaller rank number shows as a positive change. Only
  // BaseRating is tested, so the base rating and base rank must be present together.
  QString TroopValueText(int column) const {
    if (column <= 5) return NumberText(StatisticText(Values.Statistics[column - 1]));
    if (column == RatingColumn) return NumberText(RatingText(Values.Rating));
    if (!Change) return {};
    if (!Change->BaseRating) return QStringLiteral("новый");
    if (column == RatingChangeColumn)
      return NumberText(RatingChangeText(Change->Rating - *Change->BaseRating));
    return NumberText(RankChangeText(*Change->BaseRank - Change->Rank));
  }

  const TUnitTableEditor& Owner;
  const int Position;
  const std::string Caption;
  // Must stay declared after Caption: members are initialised in declaration order, and the
  // constructor computes this one from the member, its parameter having been moved from by then.
  const tCollationHead CaptionHead;
  double SortValue = 0;
  // A troop's, as last shown; its class and cost as the chart places it.
  bool ShowsTroopValues = false;
  // Also filled for a ship when a statistic order is in force; ShowsTroopValues stays false then,
  // so these values order the ship without being shown.
  tUnitValues Values{};
  std::optional<tRatingChange> Change;
  int TroopClass = TroopAny;
  double Cost = 0;
};

// The widgets made here start without a parent. Putting them into the splitters and layouts below
// hands them to Qt, which deletes them with the page.
TUnitTableEditor::TUnitTableEditor(QWidget* parent)
    : TTableEditorPage(TableUnits, QStringLiteral("Данные юнита изменены. Принять изменения?"),
                       QStringLiteral("юнита"), parent),
      ueMain(new TUnitEditor), Splitter1(new QSplitter), tcUnits(new QTabBar),
      pnTroopFilter(new QWidget), pcFilter(new QTabWidget), clbCalc(new CheckListBox),
      cbCompare(new QCheckBox(QStringLiteral("Сравнить с базовыми данными"))),
      lvUnits(new QTreeWidget), chTroops(new TTroopChart) {
  ueMain->setObjectName("ueMain");
  ueMain->setEnabled(false);
  ueMain->Pages().setCurrentIndex(1); // "Параметры производства"
  SetRowEditor(*ueMain);

  Splitter1->setObjectName("Splitter1");
  Splitter1->addWidget(CreateListPanel());
  Splitter1->addWidget(ueMain);
  // Width gained by enlarging the window goes to the list side, while the editor keeps its own.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({400, EditorWidth});

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Splitter1);
}

// The child widgets are destroyed later, by the base class, when this class's members are already
// gone. Detaching first keeps a late change of the current item from reaching a handler that uses
// them.
TUnitTableEditor::~TUnitTableEditor() {
  Detach();
}

QWidget* TUnitTableEditor::CreateListPanel() {
  lvUnits->setObjectName("lvUnits");
  lvUnits->setRootIsDecorated(false);
  // Lets the view take one row's height for all instead of measuring each, which matters with
  // thousands of units.
  lvUnits->setUniformRowHeights(true);
  lvUnits->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvUnits->setSelectionMode(QAbstractItemView::SingleSelection);
  lvUnits->setColumnCount(ListColumnCount);
  lvUnits->setColumnWidth(0, 200);
  // One delegate serves all the value columns. The list is its parent because setting a column's
  // delegate does not pass ownership.
  auto* rightAligned = new TRightAligned(lvUnits);
  for (int column = 1; column < ListColumnCount; ++column) {
    if (column < ListColumnCount - 1) lvUnits->setColumnWidth(column, 68);
    lvUnits->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    lvUnits->setItemDelegateForColumn(column, rightAligned);
  }
  // Columns keep the widths given, 0 included.
  lvUnits->header()->setMinimumSectionSize(0);
  lvUnits->header()->setStretchLastSection(false);
  lvUnits->header()->setSectionsClickable(true);
  connect(lvUnits->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Guarded([&] { lvUnitsColumnClick(column); }); });
  connect(lvUnits, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { Guarded([&] { lvUnitsChange(item); }); });

  tcUnits->setObjectName("tcUnits");
  tcUnits->setShape(QTabBar::RoundedSouth);
  // The order must match TTab, since ShownTab casts the tab index to it.
  for (const char* caption : {"Отряды", "Корабли", "Агенты"}) tcUnits->addTab(caption);
  // Connected after the tabs are added: the first tab becomes current as it is added, which would
  // otherwise run the handler while the panel is still being built.
  connect(tcUnits, &QTabBar::currentChanged, this, [this] { Guarded([&] { tcUnitsChange(); }); });

  chTroops->setObjectName("chTroops");
  connect(chTroops, &TTroopChart::TroopClicked, this,
          [this](int position) { Guarded([&] { chTroopsClick(position); }); });
  auto* listAndChart = new QSplitter(Qt::Vertical);
  listAndChart->setObjectName("spChart");
  listAndChart->addWidget(lvUnits);
  listAndChart->addWidget(chTroops);
  listAndChart->setStretchFactor(0, 1);
  listAndChart->setStretchFactor(1, 1);
  listAndChart->setSizes({ChartHeight, ChartHeight});

  auto* panel = new QWidget;
  panel->setObjectName("Panel1");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(CreateTroopFilter());
  layout->addWidget(listAndChart, 1);
  layout->addWidget(tcUnits);
  return panel;
}

QWidget* TUnitTableEditor::CreateTroopFilter() {
  pnTroopFilter->setObjectName("pnTroopFilter");
  pnTroopFilter->setFixedHeight(FilterPanelHeight);
  pcFilter->setObjectName("pcFilter");
  // The class list has tag 0 and gets its items here. The other three carry their table column
  // plus one and get theirs from SetupControl in BindData.
  clbFilter = CreateFilterList(QStringLiteral("Классы"), "clbFilter", 0, Unsorted, 2);
  clbFilter->SetItems(NumberedItems(ClassFilters, [](const TClassFilter& f) { return f.Caption; }));
  clbCultures =
      CreateFilterList(QStringLiteral("Культуры"), "clbCultures", ColumnCultures + 1, Unsorted, 1);
  clbFractions = CreateFilterList(QStringLiteral("Государства"), "clbFractions", ColumnFactions + 1,
                                  Sorted, 2);
  clbPeriods =
      CreateFilterList(QStringLiteral("Периоды"), "clbPeriods", ColumnPeriods + 1, Unsorted, 1);
  // The index follows the order of the CreateFilterList calls above: classes 0, cultures 1, states
  // 2, periods 3.
  pcFilter->setCurrentIndex(2); // "Государства"

  clbCalc->setObjectName("clbCalc");
  clbCalc->SetItems(NumberedItems(RatingOptionCaptions, [](const char16_t* c) { return c; }));
  connect(clbCalc, &CheckListBox::CheckClicked, this,
          [this] { Guarded([&] { clbCalcClickCheck(); }); });

  cbCompare->setObjectName("cbCompare");
  // Stays disabled until SetBaseReader supplies a way to read base data.
  cbCompare->setEnabled(false);
  // The clicked signal answers only the user. ReadBaseData unchecks the box by itself after a
  // failure, and with toggled that would enter cbCompareClick again.
  connect(cbCompare, &QCheckBox::clicked, this, [this] { Guarded([&] { cbCompareClick(); }); });

  auto* options = new QVBoxLayout;
  options->addWidget(new QLabel(QStringLiteral("Учитывать")));
  options->addWidget(clbCalc, 1);
  options->addWidget(cbCompare);
  auto* layout = new QHBoxLayout(pnTroopFilter);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcFilter, 1);
  layout->addLayout(options);
  return pnTroopFilter;
}

CheckListBox* TUnitTableEditor::CreateFilterList(const QString& caption, const char* name, int tag,
                                                 bool sorted, int columns) {
  auto* list = new CheckListBox;
  list->setObjectName(name);
  list->SetSorted(sorted);
  list->SetColumns(columns);
  SetControlTag(*list, tag);
  // On a sheet of its own: a tagged page would be taken for a sheet to caption, not a list.
  auto* sheet = new QWidget;
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  pcFilter->addTab(sheet, caption);
  connect(list, &CheckListBox::CheckClicked, this,
          [this] { Guarded([&] { clbFilterClickCheck(); }); });
  return list;
}

// A table error is caught inside because a bound data set can word it itself; without one the
// general failure text is used. Any other exception passes on to RunGuarded.
void TUnitTableEditor::Guarded(const std::function<void()>& handler) const {
  RunGuarded([&] {
    try {
      handler();
    } catch (const EKVDTableError& e) {
      Dialogs().ShowMessage(Data ? ToQt(Data->ConversionMessage(e)) : FailureText(e));
    }
  });
}

// ---- binding -------------------------------------------------------------------------------

void TUnitTableEditor::BindData(tKVDStructureData& dataSet) {
  {
    // Clearing takes away the current item. Blocked, this does not reach lvUnitsChange, which
    // would treat it as choosing no unit.
    QSignalBlocker detached(lvUnits);
    lvUnits->clear();
  }
  BindRows(dataSet);
  for (CheckListBox* list : {clbFractions, clbCultures, clbPeriods}) ueMain->SetupControl(*list);
  for (int i = 0; i < clbPeriods->Count(); ++i)
    if (clbPeriods->Ordinal(i) == AllPeriods) {
      // The loop must stop here, as the removal shifts the items behind this one.
      clbPeriods->RemoveItem(i);
      break;
    }
  // Runs after the removal above, so every period still listed is checked.
  for (CheckListBox* list : {clbCultures, clbPeriods})
    for (int i = 0; i < list->Count(); ++i) list->SetChecked(i, true);
  // Only the item for every faction starts checked, and by itself it passes each unit in
  // PassesFaction.
  for (int i = 0; i < clbFractions->Count(); ++i)
    clbFractions->SetChecked(i, clbFractions->Ordinal(i) == AllFactions);
  SetChartCaptions();
  // Must precede the rebuild, which looks at Base to decide on the change columns and to compare
  // ratings.
  ReadBaseData();
  RebuildList();
}

// An empty function disables the comparison box.
void TUnitTableEditor::SetBaseReader(std::function<tKVDContents()> read) {
  ReadBase = std::move(read);
  cbCompare->setEnabled(static_cast<bool>(ReadBase));
}

void TUnitTableEditor::BaseChanged() {
  // This call does not come from one of the page's own signals, so it needs its own guard. With
  // the box unchecked there is no comparison to renew.
  if (cbCompare->isChecked()) Guarded([&] { cbCompareClick(); });
}

void TUnitTableEditor::ReadBaseData() {
  // Dropped before anything else, so neither an early return nor a failed read leaves the previous
  // base in use.
  Base.reset();
  if (!cbCompare->isChecked() || !ReadBase || !Data) return;
  try {
    Base = std::make_unique<const tKVDContents>(ReadBase());
  } catch (...) {
    // Without base data there is nothing to compare with.
    cbCompare->setChecked(false);
    // Passed on so that the guard around the click can report the failure.
    throw;
  }
}

void TUnitTableEditor::Detach() {
  // Comes before the rows are let go, so that no change of the current item is handled while that
  // happens.
  disconnect(lvUnits, &QTreeWidget::currentItemChanged, this, nullptr);
  DetachRows();
  Base.reset();
}

TUnitTableEditor::TTab TUnitTableEditor::ShownTab() const {
  return static_cast<TTab>(tcUnits->currentIndex());
}

// Null without a data set or for a position outside the table, so callers can pass a position they
// have not checked.
tKVDTableRow* TUnitTableEditor::TableRow(int position) const {
  if (!Data) return nullptr;
  tKVDTable& units = Data->Table(TableUnits);
  return position >= 0 && position < units.RowCount() ? &units.Row(position) : nullptr;
}

// An item's ordinal is the option's number: with items 0 and 2 checked, options 0 and 2 are set.
// RatingOptionCaptions must therefore keep the order of the options.
tRatingOptions TUnitTableEditor::RatingOptions() const {
  tRatingOptions options;
  for (int option : clbCalc->CheckedOrdinals()) options.set(static_cast<size_t>(option));
  return options;
}

// ---- the list ------------------------------------------------------------------------------

void TUnitTableEditor::RebuildList() {
  if (!Data) return;
  {
    // Covers only the emptying and refilling. The block ends with these braces, so the choice of a
    // current item at the end of the method does reach lvUnitsChange.
    QSignalBlocker detached(lvUnits);
    lvUnits->setUpdatesEnabled(false);
    // Switches painting on again even when filling throws; the items made so far are then freed by
    // their unique_ptr.
    auto resume = qScopeGuard([this] { lvUnits->setUpdatesEnabled(true); });
    lvUnits->clear();
    TItems items;
    const tRatingOptions options = RatingOptions();
    switch (ShownTab()) {
    case TabTroops:
      FillUnits(items, options);
      break;
    case TabShips:
      FillShips(items, options);
      break;
    case TabAgents:
      FillAgents(items);
      break;
    }
    // Sorted before the list takes them, as the list's own stable sort would order them.
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
    // The list takes ownership of the released items, all in one call instead of one insertion per
    // item.
    QList<QTreeWidgetItem*> taken;
    for (std::unique_ptr<TUnitItem>& item : items) taken.append(item.release());
    lvUnits->addTopLevelItems(taken);
    // An item left current here would have become so while signals were blocked, and choosing it
    // again below would then notify nobody.
    lvUnits->setCurrentItem(nullptr);
  }
  // Reads its troops from the list's items, so it has to follow the refilling.
  ShowChart();
  if (lvUnits->topLevelItemCount() == 0) {
    // With no item to choose, no signal will come, so the selection is dropped directly.
    SelectRow(std::nullopt);
    return;
  }
  // The current unit stays chosen if it is still listed; when a filter or another tab leaves it
  // out, the first item is chosen. Either way the signal leads to lvUnitsChange, which calls
  // SelectRow.
  const std::optional<int> current = Working.CurrentPosition();
  QTreeWidgetItem* item = current ? ItemOfRow(*current) : nullptr;
  lvUnits->setCurrentItem(item ? item : lvUnits->topLevelItem(0));
}

QStringList TUnitTableEditor::StatisticCaptions() const {
  const tStringList& parameters = Data->List(ListUnitParams);
  QStringList captions;
  for (int k = FirstListedParameter; k < FirstListedParameter + 5; ++k)
    captions << ToQt(EntryDisplayText(parameters, k));
  return captions;
}

void TUnitTableEditor::FillUnits(TItems& items, const tRatingOptions& options) const {
  QStringList captions = StatisticCaptions() << QStringLiteral("Рейтинг");
  if (Base) captions << QStringLiteral("Δ рейтинга") << QStringLiteral("Δ места");
  SetColumns(captions);
  const TTroopFilter filter(*clbFilter, *clbFractions, *clbCultures, *clbPeriods);
  const tKVDTable& units = Data->Table(TableUnits);
  // Empty without base data, otherwise one entry per table row, so the row number is the index.
  const auto changes = RatingChanges(options);
  for (int i = 0; i < units.RowCount(); ++i) {
    const tKVDTableRow& unit = units.Row(i);
    const tTroopTraits traits(unit);
    if (!IsTroop(unit) || !filter.Passes(unit, traits)) continue;
    TUnitItem& item = AddItem(items, i, tUnitText::Plural);
    item.TroopClass = FirstTroopClass(traits);
    item.Cost = unit.ReadField(ColumnRecruitCost).IntValue();
    ShowTroopValues(item, UnitValues(unit, options),
                    changes.empty() ? std::nullopt : changes[static_cast<size_t>(i)]);
    // Comes last because it reads the values and the change just stored in the item.
    item.SortValue = SortValue(item);
  }
}

// Spreads the changes over the table's rows, so that a troop's change is found by its position;
// rows without one stay empty. The comparison is given the whole tables and no filter, so checking
// a filter does not alter ratings or ranks.
std::vector<std::optional<tRatingChange>>
TUnitTableEditor::RatingChanges(const tRatingOptions& options) const {
  if (!Base) return {};
  const tKVDTable& units = Data->Table(TableUnits);
  std::vector<std::optional<tRatingChange>> byRow(static_cast<size_t>(units.RowCount()));
  for (const tRatingChange& change :
       CompareRatings(units, *Base->Tables[static_cast<size_t>(TableUnits)], options))
    byRow[static_cast<size_t>(change.Row)] = change;
  return byRow;
}

void TUnitTableEditor::FillShips(TItems& items, const tRatingOptions& options) const {
  const tStringList& shipColumns = Data->List(ListShipColumns);
  QStringList captions;
  for (int i = 0; i < 5; ++i) captions << ToQt(EntryDisplayText(shipColumns, i));
  SetColumns(captions);
  const tKVDTable& units = Data->Table(TableUnits);
  for (int i = 0; i < units.RowCount(); ++i) {
    if (UnitClass(units.Row(i)) != ClassShip) continue;
    TUnitItem& item = AddItem(items, i, tUnitText::Singular);
    ShowShipValues(item, units.Row(i));
    // A statistic order carried over from the troops orders ships too.
    if (Comparison == TComparison::ByStatistic) item.Values = UnitValues(units.Row(i), options);
    // Under a statistic order this reads the item's Values, which is why they are filled first.
    item.SortValue = SortValue(item);
  }
}

void TUnitTableEditor::FillAgents(TItems& items) {
  // Agents have no value columns to sort by. The change outlasts the visit: going back to the
  // troops lists them by caption until a value column is clicked.
  Comparison = TComparison::ByCaption;
  SetColumns({});
  const tKVDTable& units = Data->Table(TableUnits);
  for (int i = 0; i < units.RowCount(); ++i)
    if (UnitClass(units.Row(i)) >= ClassFirstAgent) AddItem(items, i, tUnitText::Singular);
}

void TUnitTableEditor::SetColumns(const QStringList& captions) const {
  lvUnits->headerItem()->setText(0, ToQt(Data->List(ListUnitFields).NameAt(0)));
  for (int column = 1; column < ListColumnCount; ++column) {
    // A column without a caption has no values either.
    const QString caption = column <= captions.size() ? captions[column - 1] : QString();
    lvUnits->headerItem()->setText(column, caption);
    // The caption whole, with room for the sort mark.
    const int width = lvUnits->header()->fontMetrics().horizontalAdvance(caption) + 28;
    // With the troops' six captions, columns 1 to 6 fit their texts and 7 and 8 shrink to 0. This
    // works because the header's minimum section size was set to 0.
    lvUnits->setColumnWidth(column, column <= captions.size() ? width : 0);
  }
}

TUnitTableEditor::TUnitItem& TUnitTableEditor::AddItem(TItems& items, int position,
                                                       tUnitText caption) const {
  const std::string key(Data->Table(TableUnits).Row(position).CellText(0));
  items.push_back(std::make_unique<TUnitItem>(*this, position, UnitText(*Data, key, caption)));
  // The reference stays valid as more items are added, since the vector moves only the pointers.
  return *items.back();
}

// Leaves SortValue as it was. FillUnits computes it right afterwards, and after UpdateRatings it
// is SortList that does.
void TUnitTableEditor::ShowTroopValues(TUnitItem& item, const tUnitValues& values,
                                       const std::optional<tRatingChange>& change) const {
  item.ShowsTroopValues = true;
  item.Values = values;
  item.Change = change;
}

void TUnitTableEditor::ShowShipValues(QTreeWidgetItem& item, const tKVDTableRow& unit) const {
  const auto& ship = dynamic_cast<const tKVDIntList&>(unit.Field(ColumnShip));
  for (int i = 0; i < 5; ++i) item.setText(i + 1, QString::number(ship.GetItem(i)));
}

// Null when the unit is not listed, because a filter leaves it out or another tab is shown;
// callers have to expect that.
QTreeWidgetItem* TUnitTableEditor::ItemOfRow(int position) const {
  for (int i = 0; i < lvUnits->topLevelItemCount(); ++i)
    if (RowOf(*lvUnits->topLevelItem(i)) == position) return lvUnits->topLevelItem(i);
  return nullptr;
}

int TUnitTableEditor::RowOf(const QTreeWidgetItem& item) const {
  return static_cast<const TUnitItem&>(item).Position;
}

// The options change values but not which troops are listed, so the items are updated in place and
// the selection stays. The order is not touched here; clbCalcClickCheck sees to it.
void TUnitTableEditor::UpdateRatings() {
  if (ShownTab() != TabTroops) return;
  const tRatingOptions options = RatingOptions();
  const auto changes = RatingChanges(options);
  {
    lvUnits->setUpdatesEnabled(false);
    auto resume = qScopeGuard([this] { lvUnits->setUpdatesEnabled(true); });
    for (int i = 0; i < lvUnits->topLevelItemCount(); ++i) {
      auto* item = static_cast<TUnitItem*>(lvUnits->topLevelItem(i));
      if (const tKVDTableRow* unit = TableRow(item->Position))
        ShowTroopValues(*item, UnitValues(*unit, options),
                        changes.empty() ? std::nullopt
                                        : changes[static_cast<size_t>(item->Position)]);
    }
  }
  // The items' texts follow their values; the list learns of the change here.
  lvUnits->viewport()->update();
  ShowChart();
}

// The captions are passed in class order, which the check on ClassFilters guarantees, so a point's
// Class is an index into them. In the filter TroopAny stands for all classes, but as a troop's own
// class it means none of the others, hence the different caption.
void TUnitTableEditor::SetChartCaptions() {
  QStringList classes;
  for (const TClassFilter& filter : ClassFilters)
    classes << QString::fromUtf16(filter.Class == TroopAny ? OtherTroops : filter.Caption);
  chTroops->SetCaptions(ToQt(Data->List(ListUnitFields).NameAt(ColumnRecruitCost)),
                        StatisticCaptions() << QStringLiteral("Рейтинг"), classes);
}

void TUnitTableEditor::ShowChart() {
  const bool shown = ShownTab() == TabTroops;
  chTroops->setVisible(shown);
  if (!shown || !Data) return;
  const tRatingOptions options = RatingOptions();
  // Null without a comparison. It is used below only for items with a base row, and both callers
  // have renewed the items' changes from the current Base before coming here.
  const tKVDTable* baseUnits = Base ? Base->Tables[static_cast<size_t>(TableUnits)].get() : nullptr;
  std::vector<TTroopPoint> troops;
  troops.reserve(static_cast<size_t>(lvUnits->topLevelItemCount()));
  for (int i = 0; i < lvUnits->topLevelItemCount(); ++i) {
    const auto& item = static_cast<const TUnitItem&>(*lvUnits->topLevelItem(i));
    std::optional<TTroopPlace> basePlace;
    if (item.Change && item.Change->BaseRow) {
      const tKVDTableRow& base = baseUnits->Row(*item.Change->BaseRow);
      // The base troop is rated with the same options as the present one, so checking an option
      // can move both ends of an arrow.
      basePlace = TTroopPlace{static_cast<double>(base.Field(ColumnRecruitCost).IntValue()),
                              UnitValues(base, options)};
    }
    troops.push_back({item.Position,
                      item.Caption,
                      item.TroopClass,
                      {item.Cost, item.Values},
                      basePlace,
                      item.Change && !item.Change->BaseRow});
  }
  chTroops->ShowTroops(std::move(troops));
  chTroops->SetSelected(Working.CurrentPosition());
}

// ---- selecting and accepting ---------------------------------------------------------------

void TUnitTableEditor::AddPendingChanges(tKVDEdit& edit) const {
  ueMain->AddNameChanges(edit);
}

void TUnitTableEditor::RowCommitted() {
  ueMain->RefreshNames();
  // A changed row may no longer pass the filters or may belong elsewhere in the order, so the
  // whole list is made again.
  RebuildList();
}

void TUnitTableEditor::FocusCurrentItem() {
  // Brings the chart and the list to Working's position, not the reverse. The chart is told even
  // if the unit has no item in the list.
  const std::optional<int> current = Working.CurrentPosition();
  chTroops->SetSelected(current);
  QTreeWidgetItem* item = current ? ItemOfRow(*current) : nullptr;
  if (!item || item == lvUnits->currentItem()) return;
  // Without this, moving the current item would run lvUnitsChange, which calls this method.
  QSignalBlocker detached(lvUnits);
  lvUnits->setCurrentItem(item);
}

void TUnitTableEditor::RevealCurrentRow() {
  // The tab comes first, since the rebuild fills only the shown tab and would choose its first
  // item if the current unit were not there.
  if (const std::optional<int> current = Working.CurrentPosition()) ShowTabOf(*current);
  RebuildList();
}

// Blocks the tab's signal so that tcUnitsChange does not rebuild the list here. The filter panel
// must therefore be shown or hidden by hand, and both callers rebuild afterwards.
void TUnitTableEditor::ShowTabOf(int position) {
  if (TabOf(position) == ShownTab()) return;
  QSignalBlocker quiet(tcUnits);
  tcUnits->setCurrentIndex(TabOf(position));
  pnTroopFilter->setVisible(ShownTab() == TabTroops);
}

// A position without a row counts as a troop, which leads to the first tab.
TUnitTableEditor::TTab TUnitTableEditor::TabOf(int position) const {
  const tKVDTableRow* unit = TableRow(position);
  if (!unit || IsTroop(*unit)) return TabTroops;
  return UnitClass(*unit) == ClassShip ? TabShips : TabAgents;
}

// Returns whether the edit concerned this page: either unit rows or the string files of unit names
// and descriptions. An edit of names alone renews the texts and the list without moving the
// selection, even when select is set.
bool TUnitTableEditor::ShowEdit(const tKVDEdit& edit, bool select) {
  if (!Data) return false;
  const std::vector<int> rows = ChangedRows(edit);
  const bool names =
      edit.TouchesStringFile(LocUnitNames) || edit.TouchesStringFile(LocUnitDescriptions);
  if (rows.empty() && !names) return false;
  // The names the user did not change show what the string files hold now.
  ueMain->RefreshNames();
  if (!rows.empty()) {
    ReshowCurrentRow();
    if (select) {
      // Nothing is pending now: moving to the changed unit asks nothing.
      Working.SetCurrent(rows.front());
      ShowCurrentRow();
      ShowTabOf(rows.front());
    }
  }
  RebuildList();
  return !rows.empty() || names;
}

// ---- sorting -------------------------------------------------------------------------------

void TUnitTableEditor::SetSortColumn(int column) {
  // Has no effect on the list until sort values are computed again, as SortList does.
  SortColumn = column;
}

void TUnitTableEditor::SortList() {
  // Each value once, before the sort: nothing can change a row or check an option while it runs.
  for (int i = 0; i < lvUnits->topLevelItemCount(); ++i) {
    auto& item = static_cast<TUnitItem&>(*lvUnits->topLevelItem(i));
    item.SortValue = SortValue(item);
  }
  // Neither argument picks the order: operator< ignores the column and already puts larger values
  // first. A descending sort would turn the values and the captions round.
  lvUnits->sortItems(0, Qt::AscendingOrder);
}

// Negative when a comes first. Apart from captions it sees only the stored SortValue, which must
// be up to date before a sort begins. Equal values give 0, and the stable sort then keeps their
// previous order.
int TUnitTableEditor::Compare(const TUnitItem& a, const TUnitItem& b) const {
  if (Comparison == TComparison::ByCaption)
    return CompareTexts(a.Caption, a.CaptionHead, b.Caption, b.CaptionHead, true);
  return LargerFirst(a.SortValue, b.SortValue);
}

double TUnitTableEditor::SortValue(const TUnitItem& item) const {
  switch (Comparison) {
  case TComparison::ByStatistic:
    return SortedStatistic(item);
  case TComparison::ByShipValue:
    return SortedShipValue(item.Position);
  case TComparison::ByCaption:
    break;
  }
  return 0;
}

// A rating that went from 40 to 45 gives 5, and a rank from 12 to 9 gives 3. Sorted larger first,
// new troops lead, then come gains, then troops unchanged or without a comparison at 0, and losses
// end the list.
double TUnitTableEditor::SortedStatistic(const TUnitItem& item) const {
  const std::optional<tRatingChange>& change = item.Change;
  // A troop the base lacks changed most.
  constexpr double New = std::numeric_limits<double>::infinity();
  switch (SortColumn) {
  case RatingColumn:
    return item.Values.Rating;
  case RatingChangeColumn:
    return !change ? 0 : change->BaseRating ? change->Rating - *change->BaseRating : New;
  case RankChangeColumn:
    return !change ? 0 : change->BaseRank ? *change->BaseRank - change->Rank : New;
  default:
    // The test keeps the index within the five statistics; any other column makes all items equal.
    return SortColumn >= 1 && SortColumn <= 5 ? item.Values.Statistics[SortColumn - 1] : 0;
  }
}

// Column 3 reads value 2, matching ShowShipValues, which writes value i into column i + 1.
int TUnitTableEditor::SortedShipValue(int position) const {
  const tKVDTableRow* unit = TableRow(position);
  const auto* ship = unit ? dynamic_cast<const tKVDIntList*>(&unit->Field(ColumnShip)) : nullptr;
  // The ship information has five values; a column beyond them has none to order by.
  const int item = SortColumn - 1;
  return ship && item >= 0 && item < ship->Count() ? ship->GetItem(item) : 0;
}

// ---- event handlers ------------------------------------------------------------------------

void TUnitTableEditor::lvUnitsChange(QTreeWidgetItem* item) {
  if (SelectRow(item ? std::optional(static_cast<TUnitItem*>(item)->Position) : std::nullopt))
    FocusCurrentItem();
}

// As a click on the troop's item in the list, with the same question first.
void TUnitTableEditor::chTroopsClick(int position) {
  // Setting the current item with signals on sends the click down the path of lvUnitsChange. A
  // troop that is not listed is ignored.
  if (QTreeWidgetItem* item = ItemOfRow(position)) lvUnits->setCurrentItem(item);
}

void TUnitTableEditor::lvUnitsColumnClick(int column) {
  if (column == 0) {
    Comparison = TComparison::ByCaption;
  } else {
    // A click on the caption column skips this, so the last value column is remembered. There is
    // no reversing: a second click on the same column gives the same order.
    SetSortColumn(column);
    Comparison = ShownTab() == TabTroops  ? TComparison::ByStatistic
                 : ShownTab() == TabShips ? TComparison::ByShipValue
                                          : TComparison::ByCaption;
    // The chart shows upward what the list is sorted by, when it is one of its values.
    if (ShownTab() == TabTroops && column <= RatingColumn) chTroops->ShowValue(column - 1);
  }
  // Only reorders the existing items, so the selection is kept and nothing is read from the
  // filters.
  SortList();
}

void TUnitTableEditor::tcUnitsChange() {
  // Before the rebuild, which may stop at a question or a failure.
  pnTroopFilter->setVisible(ShownTab() == TabTroops);
  RebuildList();
}

// The options change the values a statistic order follows: the list is put in order again.
void TUnitTableEditor::clbCalcClickCheck() {
  // Must precede SortList, which takes its sort values from the items' new values.
  UpdateRatings();
  if (Comparison != TComparison::ByStatistic) return;
  SortList();
  // Sorting may have carried the current troop out of sight.
  if (QTreeWidgetItem* current = lvUnits->currentItem()) lvUnits->scrollToItem(current);
}

void TUnitTableEditor::clbFilterClickCheck() {
  // The checks decide which units are listed at all, so updating the items in place would not do.
  RebuildList();
}

void TUnitTableEditor::cbCompareClick() {
  // If the read throws, the rebuild is skipped. A rebuild is needed rather than UpdateRatings,
  // because the two change columns appear or vanish with the comparison.
  ReadBaseData();
  RebuildList();
}

} // namespace vorkant
