#include "CheckListBox.h"

#include "Collation.h"
#include "Errors.h"
#include "QtText.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <string>
#include <vector>

namespace vorkant {
namespace {

constexpr int OrdinalRole = Qt::UserRole;

std::string SortKey(const QString& text) {
  try {
    return CollationKey(FromQt(text), false);
  } catch (const EConvertError&) {
    // Only a text that did not come from game data lacks a Windows-1251 form.
    return text.toStdString();
  }
}

} // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!Programmatic) emit CheckClicked(row(item));
  });
}

void CheckListBox::SetSorted(bool sorted) {
  Sorted = sorted;
}

void CheckListBox::SetColumns(int columns) {
  Columns = std::max(1, columns);
  setFlow(QListView::TopToBottom);
  setWrapping(Columns > 1);
  setResizeMode(QListView::Adjust);
  LayColumns();
}

void CheckListBox::SetItems(const TOrdinalItems& items) {
  QScopedValueRollback quiet(Programmatic, true);
  setUpdatesEnabled(false);
  clear();
  std::vector<std::pair<std::string, const TOrdinalItem*>> order;
  for (const TOrdinalItem& item : items)
    order.emplace_back(Sorted ? SortKey(item.Text) : std::string(), &item);
  if (Sorted)
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : order) {
    auto* item = new QListWidgetItem(entry.second->Text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(OrdinalRole, entry.second->Ordinal);
  }
  setUpdatesEnabled(true);
}

void CheckListBox::RemoveItem(int index) {
  QScopedValueRollback quiet(Programmatic, true);
  delete takeItem(index);
}

QString CheckListBox::Text(int index) const {
  return item(index)->text();
}

int CheckListBox::Ordinal(int index) const {
  return item(index)->data(OrdinalRole).toInt();
}

bool CheckListBox::IsChecked(int index) const {
  return item(index)->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
  QScopedValueRollback quiet(Programmatic, true);
  item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  LayColumns();
}

void CheckListBox::LayColumns() {
  if (Columns == 1) return;
  const int height =
      std::max(fontMetrics().height(), style()->pixelMetric(QStyle::PM_IndicatorHeight)) + 4;
  setGridSize(QSize(viewport()->width() / Columns, height));
}

} // namespace vorkant
