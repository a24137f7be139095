/*
 * Keeps a list of projectiles and an editor for the chosen one in step. BindData and RebuildList
 * fill the list with its signals blocked, then make the first item current with signals on, and
 * that change runs lvProjectilesChange and through it SelectRow. Items carry row positions, not
 * pointers, and ItemOfRow finds the way back from a row to its item. Code that moves the current
 * item must decide whether the change should select a row or merely follow one already selected.
 */
#include "PTEFrame.h"

#include "Dialogs.h"
#include "KVDStruc.h"
#include "ProjEditFrame.h"
#include "QtText.h"
#include "TextHelpers.h"
#include "ValueListEditor.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>

namespace vorkant {
namespace {

// The item data that holds the row's position in the projectile table.
constexpr int RowRole = Qt::UserRole;

} // namespace

TProjectileTableEditor::TProjectileTableEditor(QWidget* parent)
    : TTableEditorPage(TableProjectiles,
                       QStringLiteral("Данные оружия изменены. Принять изменения?"),
                       QStringLiteral("оружия"), parent),
      lvProjectiles(new QTreeWidget), Splitter1(new QSplitter), peMain(new TProjectileEditor) {
  lvProjectiles->setObjectName("lvProjectiles");
  lvProjectiles->setRootIsDecorated(false);
  lvProjectiles->setColumnCount(1);
  lvProjectiles->setHeaderLabels({QStringLiteral("Название")});
  lvProjectiles->setColumnWidth(0, 200);
  lvProjectiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(lvProjectiles, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { lvProjectilesChange(current); });

  peMain->setObjectName("peMain");
  peMain->Grid().SetColumnWidths(290, 212);
  peMain->setEnabled(false);
  SetRowEditor(*peMain);

  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(8);
  Splitter1->addWidget(lvProjectiles);
  Splitter1->addWidget(peMain);
  // Extra width goes to the list, while the editor keeps its own.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({200, 508});

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Splitter1);
}

TProjectileTableEditor::~TProjectileTableEditor() {
  // The list is a child widget, deleted by the QWidget destructor after this class's part is gone;
  // a change of its current item by then must not call back into this object.
  lvProjectiles->disconnect(this);
}

void TProjectileTableEditor::BindData(tKVDStructureData& dataSet) {
  {
    // Clearing changes the current item. Unblocked, that would select a row while the page is
    // between two data sets.
    QSignalBlocker detached(lvProjectiles);
    lvProjectiles->clear();
  }
  BindRows(dataSet);
  RebuildList();
}

void TProjectileTableEditor::Detach() {
  {
    QSignalBlocker detached(lvProjectiles);
    lvProjectiles->clear();
  }
  DetachRows();
  peMain->setEnabled(false);
}

void TProjectileTableEditor::RebuildList() {
  if (!Data) return;
  {
    QSignalBlocker detached(lvProjectiles);
    lvProjectiles->setUpdatesEnabled(false);
    auto resume = qScopeGuard([this] { lvProjectiles->setUpdatesEnabled(true); });
    // With sorting on, items would be moved as they are inserted; off, they stay in row order.
    lvProjectiles->setSortingEnabled(false);
    lvProjectiles->clear();
    FillProjectiles();
    // Leaves no current item, so that setting the first one below counts as a change and is
    // signalled.
    lvProjectiles->setCurrentItem(nullptr);
  }
  if (lvProjectiles->topLevelItemCount() == 0)
    SelectRow(std::nullopt);
  else
    lvProjectiles->setCurrentItem(lvProjectiles->topLevelItem(0));
}

void TProjectileTableEditor::FillProjectiles() {
  const tStringList& fields = Data->List(ListProjectileFields);
  if (fields.Count() > 0) lvProjectiles->headerItem()->setText(0, ToQt(fields.NameAt(0)));
  const tStringList& names = Data->List(ListProjectileNames);
  // Entry i stands for row i; an entry the table has no row for is not listed.
  const int count = std::min(names.Count(), Data->Table(TableProjectiles).RowCount());
  for (int i = 0; i < count; ++i) {
    auto* item = new QTreeWidgetItem(lvProjectiles, {ToQt(EntryDisplayText(names, i))});
    item->setData(0, RowRole, i);
  }
}

QTreeWidgetItem* TProjectileTableEditor::ItemOfRow(int row) const {
  // Searches by the stored position and gives null for a row without a list item, such as one
  // beyond the names.
  for (int i = 0; i < lvProjectiles->topLevelItemCount(); ++i)
    if (RowOf(*lvProjectiles->topLevelItem(i)) == row) return lvProjectiles->topLevelItem(i);
  return nullptr;
}

int TProjectileTableEditor::RowOf(const QTreeWidgetItem& item) const {
  return item.data(0, RowRole).toInt();
}

void TProjectileTableEditor::lvProjectilesChange(QTreeWidgetItem* item) {
  RunGuarded([&] {
    try {
      SelectRow(item ? std::optional(item->data(0, RowRole).toInt()) : std::nullopt);
    } catch (const EKVDTableError& e) {
      // A table error is shown to the user and ends here; other exceptions go on to RunGuarded.
      Dialogs().ShowMessage(ToQt(Data->ConversionMessage(e)));
    }
  });
}

void TProjectileTableEditor::FocusCurrentItem() {
  QTreeWidgetItem* item =
      Working.CurrentPosition() ? ItemOfRow(*Working.CurrentPosition()) : nullptr;
  if (!item || item == lvProjectiles->currentItem()) return;
  // The row is already the working one, so the list just follows; a signal would select it a
  // second time.
  QSignalBlocker detached(lvProjectiles);
  lvProjectiles->setCurrentItem(item);
}

bool TProjectileTableEditor::ShowEdit(const tKVDEdit& edit, bool select) {
  const std::vector<int> rows = ChangedRows(edit);
  if (rows.empty() || !Data) return false;
  // Needed even when an item is selected below: if the changed row is already current, setting it
  // again signals nothing and the editor would keep the old values.
  ReshowCurrentRow();
  if (select) {
    // Nothing is pending now: moving to the changed row asks nothing.
    if (QTreeWidgetItem* item = ItemOfRow(rows.front())) lvProjectiles->setCurrentItem(item);
  }
  return true;
}

} // namespace vorkant
