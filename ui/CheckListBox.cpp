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

// The game text of an item; a text that did not come from game data has no Windows-1251 form
// and sorts by its UTF-8 bytes instead.
std::string GameText(const QString& text) {
  try {
    return FromQt(text);
  } catch (const EConvertError&) {
    return text.toStdString();
  }
}

struct TSortedItem {
  std::string Text;
  tCollationHead Head;
  const TOrdinalItem* Item;
};

// The items in collation order, letter case ignored; equal texts keep their order.
std::vector<const TOrdinalItem*> CollationOrder(const TOrdinalItems& items) {
  std::vector<TSortedItem> sorted;
  sorted.reserve(items.size());
  for (const TOrdinalItem& item : items) {
    std::string text = GameText(item.Text);
    const tCollationHead head = CollationHead(text);
    sorted.push_back({std::move(text), head, &item});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const TSortedItem& a, const TSortedItem& b) {
    return CompareTexts(a.Text, a.Head, b.Text, b.Head, false) < 0;
  });
  std::vector<const TOrdinalItem*> order;
  order.reserve(sorted.size());
  for (const TSortedItem& entry : sorted) order.push_back(entry.Item);
  return order;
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
  std::vector<const TOrdinalItem*> order;
  if (Sorted) {
    order = CollationOrder(items);
  } else {
    for (const TOrdinalItem& item : items) order.push_back(&item);
  }
  for (const TOrdinalItem* entry : order) {
    // Made whole before it joins the list: a change to a listed item notifies every view.
    auto* item = new QListWidgetItem(entry->Text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(OrdinalRole, entry->Ordinal);
    addItem(item);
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
