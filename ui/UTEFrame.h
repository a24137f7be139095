#pragma once
// The units page: the unit table listed in three tabs (troops, ships, agents) and, beside it,
// the unit editor on a working row. The troops are filtered by class, faction, culture and
// period, and show five statistics and a rating computed with the options the user checks. A
// unit's table row takes the edits only when they are accepted, by the working row's line text;
// its names go into the string files.
//
// Below the list, a chart shows the listed troops. Compared with base data (the standard data, as
// read when the comparison is turned on or the data loaded), the list adds each troop's change of
// rating and rank, and the chart an arrow from its base point.
//
// The frame keeps the current unit and the list items as row positions, resolved against the
// table whenever they are used (the current unit also by its name): a load that fails part-way
// frees rows, and nothing here may still point at them.

#include "KVDStruc.h"
#include "TableEditorPage.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkant {

class CheckListBox;
class TTroopChart;
class TUnitEditor;
class tKVDTableRow;

class TUnitTableEditor : public TTableEditorPage {
  Q_OBJECT

public:
  explicit TUnitTableEditor(QWidget* parent = nullptr);
  ~TUnitTableEditor() override;

  // After every load of the data set: binds the editor and the faction, culture and period
  // filters to it (with their default checks) and starts a new working row, then lists the
  // units (RebuildList). The class filter, the rating options, the sort column and the
  // comparison carry over.
  void BindData(tKVDStructureData& dataSet) override;
  // Before the data set goes away: the list no longer selects units, and the frame lets go of
  // the data set until the next BindData, so that clearing or destroying it touches no row.
  void Detach() override;
  bool ShowEdit(const tKVDEdit& edit, bool select) override;
  // Whenever a filter or the tab changes: lists the units of the shown tab and selects the
  // current unit's item, or else the first.
  void RebuildList();
  // By the accept action after the commit: the statistics and ratings of the listed troops
  // anew, with the options checked now; only on the troops tab, and the list is not re-sorted.
  void UpdateRatings();

  // The class filter "clbFilter"; start-up checks its last item, "Все", before the first bind.
  CheckListBox& ClassFilter() const { return *clbFilter; }

  // How the base data to compare with is read; without it there is no comparison.
  void SetBaseReader(std::function<tKVDContents()> read);
  // After the base data may have changed on disk: read again when compared; a failure is shown.
  void BaseChanged();

private:
  class TUnitItem;
  enum class TComparison { ByCaption, ByStatistic, ByShipValue };
  enum TTab : int { TabTroops = 0, TabShips = 1, TabAgents = 2 };

  TUnitEditor* ueMain;
  QSplitter* Splitter1;
  QTabBar* tcUnits;
  QWidget* pnTroopFilter;
  QTabWidget* pcFilter;
  CheckListBox* clbFilter;
  CheckListBox* clbCultures;
  CheckListBox* clbFractions;
  CheckListBox* clbPeriods;
  CheckListBox* clbCalc;
  QCheckBox* cbCompare;
  QTreeWidget* lvUnits;
  TTroopChart* chTroops;

  std::function<tKVDContents()> ReadBase;
  // The base data while compared.
  std::unique_ptr<const tKVDContents> Base;

  int SortColumn = 0;
  TComparison Comparison = TComparison::ByCaption;

  using TItems = std::vector<std::unique_ptr<TUnitItem>>;

  QWidget* CreateListPanel();
  QWidget* CreateTroopFilter();
  // A page of pcFilter; a tag names the set column whose values it offers.
  CheckListBox* CreateFilterList(const QString& caption, const char* name, int tag, bool sorted,
                                 int columns);

  TTab ShownTab() const;
  // The table row at a position, or none when the table no longer has it.
  tKVDTableRow* TableRow(int position) const;
  // The options checked in clbCalc now.
  tRatingOptions RatingOptions() const;

  // The fills give each item the value the comparison in force orders it by (Compare).
  void FillUnits(TItems& items, const tRatingOptions& options) const;
  void FillShips(TItems& items, const tRatingOptions& options) const;
  void FillAgents(TItems& items);
  // Captions of list columns 1 to 6, each as wide as its text; a column beyond them is empty and
  // of width 0. Column 0 is captioned as the table names its column 0.
  void SetColumns(const QStringList& captions) const;
  // An item for the unit at a position, captioned with that text of the unit.
  TUnitItem& AddItem(TItems& items, int position, tUnitText caption) const;
  // Column captions of the five statistics.
  QStringList StatisticCaptions() const;
  // Each troop's rating change against the base, by row; empty when not compared.
  std::vector<std::optional<tRatingChange>> RatingChanges(const tRatingOptions& options) const;
  // The item's values and rating change shown, and taken as its own.
  void ShowTroopValues(TUnitItem& item, const tUnitValues& values,
                       const std::optional<tRatingChange>& change) const;
  void ShowShipValues(QTreeWidgetItem& item, const tKVDTableRow& unit) const;
  QTreeWidgetItem* ItemOfRow(int position) const;
  // The chart of the listed troops, shown on the troops tab only.
  void ShowChart();
  void SetChartCaptions();
  // The base data read anew while compared; none otherwise.
  void ReadBaseData();
  // By the comparison in force, each item's value computed anew; equal items keep their order.
  void SortList();

  // The unit's names, when the user changed them in the editor.
  void AddPendingChanges(tKVDEdit& edit) const override;
  void RowCommitted() override;
  // The list's focus on the current unit, without selecting anything.
  void FocusCurrentItem() override;
  // The unit's tab shown, and the list of it with the current unit's item selected.
  void RevealCurrentRow() override;
  QTreeWidget& RowList() const override { return *lvUnits; }
  int RowOf(const QTreeWidgetItem& item) const override;
  // The tab that lists the unit at that position.
  TTab TabOf(int position) const;
  // That tab shown, without listing its units yet.
  void ShowTabOf(int position);

  void SetSortColumn(int column);
  // Sign of the comparison of two listed items: negative when the first comes first.
  int Compare(const TUnitItem& a, const TUnitItem& b) const;
  // What the comparison in force orders an item by, unless it is the caption.
  double SortValue(const TUnitItem& item) const;
  // The statistic, rating or change of the sort column among a troop item's values.
  double SortedStatistic(const TUnitItem& item) const;
  int SortedShipValue(int position) const;

  void lvUnitsChange(QTreeWidgetItem* item);
  void lvUnitsColumnClick(int column);
  void tcUnitsChange();
  void clbCalcClickCheck();
  void clbFilterClickCheck();
  void cbCompareClick();
  void chTroopsClick(int position);
  // Runs an event handler so that no failure leaves it; a conversion error is shown as the data
  // set words it.
  void Guarded(const std::function<void()>& handler) const;
};

} // namespace vorkant
