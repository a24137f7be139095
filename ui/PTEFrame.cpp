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

constexpr int RowRole = Qt::UserRole;

} // namespace

TProjectileTableEditor::TProjectileTableEditor(QWidget* parent)
    : QWidget(parent), lvProjectiles(new QTreeWidget), Splitter1(new QSplitter),
      peMain(new TProjectileEditor) {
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

  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(8);
  Splitter1->addWidget(lvProjectiles);
  Splitter1->addWidget(peMain);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({200, 508});

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Splitter1);
}

TProjectileTableEditor::~TProjectileTableEditor() {
  lvProjectiles->disconnect(this);
}

void TProjectileTableEditor::BindData(tKVDStructureData& dataSet) {
  Data = &dataSet;
  {
    QSignalBlocker detached(lvProjectiles);
    lvProjectiles->clear();
  }
  peMain->BindData(dataSet);
  auto fresh = std::make_unique<tKVDTableRow>(dataSet.Table(TableProjectiles));
  CurrentRow.reset();
  peMain->SetRow(*fresh);
  WorkingRow = std::move(fresh); // the old one goes once the editor no longer holds it
  peMain->setEnabled(false);
}

void TProjectileTableEditor::RebuildList() {
  {
    QSignalBlocker detached(lvProjectiles);
    lvProjectiles->setUpdatesEnabled(false);
    auto resume = qScopeGuard([this] { lvProjectiles->setUpdatesEnabled(true); });
    lvProjectiles->setSortingEnabled(false);
    lvProjectiles->clear();
    FillProjectiles();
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

void TProjectileTableEditor::lvProjectilesChange(QTreeWidgetItem* item) {
  RunGuarded([&] {
    try {
      SelectRow(item ? std::optional(item->data(0, RowRole).toInt()) : std::nullopt);
    } catch (const EKVDTableError& e) {
      Dialogs().ShowMessage(ToQt(Data->ConversionMessage(e)));
    }
  });
}

tKVDTableRow* TProjectileTableEditor::CurrentTableRow() const {
  if (!Data || !CurrentRow) return nullptr;
  tKVDTable& table = Data->Table(TableProjectiles);
  return *CurrentRow < table.RowCount() ? &table.Row(*CurrentRow) : nullptr;
}

void TProjectileTableEditor::SelectRow(std::optional<int> row) {
  const bool current = CurrentTableRow() != nullptr;
  if (row == (current ? CurrentRow : std::nullopt)) return;
  StoreEditor();
  if (current && RowChanged()) {
    switch (Dialogs().AskYesNoCancel(QStringLiteral("Данные оружия изменены. Принять изменения?"),
                                     QStringLiteral("Запрос"))) {
    case TAnswer::Cancel:
      return;
    case TAnswer::Yes:
      CommitRow();
      break;
    case TAnswer::No:
      break;
    }
  }
  CurrentRow = row;
  ShowCurrentRow();
}

bool TProjectileTableEditor::RowChanged() const {
  return WorkingRow->Difference(*CurrentTableRow()) != UnchangedMarker;
}

void TProjectileTableEditor::StoreEditor() {
  try {
    peMain->StoreControls();
  } catch (EKVDTableError& e) {
    if (CurrentTableRow())
      e.SetRow(*CurrentRow, Data->Table(TableProjectiles).RowName(*CurrentRow));
    e.SetFileName(Data->TableFileName(TableProjectiles));
    throw;
  }
}

void TProjectileTableEditor::CommitRow() {
  tKVDTableRow* row = CurrentTableRow();
  if (!row) return;
  StoreEditor();
  row->Parse(WorkingRow->Format());
}

void TProjectileTableEditor::ShowCurrentRow() {
  tKVDTableRow* row = CurrentTableRow();
  peMain->setEnabled(row != nullptr);
  if (!row) return;
  WorkingRow->Parse(row->Format());
  peMain->ShowControls();
}

} // namespace vorkant
