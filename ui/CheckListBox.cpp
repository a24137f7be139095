#include "CheckListBox.h"

#include "Collation.h"
#include "Errors.h"
#include "QtText.h"

#include <QAbstractListModel>
#include <QStyle>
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

// The rows of the list. A check set through the model is the user's: the view sets it so on a
// click or a key; the list's own changes go through SetChecked.
class CheckListBox::TItems : public QAbstractListModel {
public:
  struct TRow {
    QString Text;
    int Ordinal;
    bool Checked;
  };

  TItems(CheckListBox& list) : QAbstractListModel(&list), List(list) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const TRow& row = Rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
      return row.Text;
    case Qt::CheckStateRole:
      return row.Checked ? Qt::Checked : Qt::Unchecked;
    case OrdinalRole:
      return row.Ordinal;
    default:
      return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    emit List.CheckClicked(index.row());
    return true;
  }

  void Reset(std::vector<TRow> rows) {
    beginResetModel();
    Rows = std::move(rows);
    endResetModel();
  }

  void Remove(int i) {
    if (i < 0 || i >= rowCount()) return;
    beginRemoveRows({}, i, i);
    Rows.erase(Rows.begin() + i);
    endRemoveRows();
  }

  void SetChecked(int i, bool checked) {
    Row(i).Checked = checked;
    const QModelIndex changed = index(i);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
  }

  const TRow& Row(int i) const { return Rows.at(static_cast<size_t>(i)); }
  TRow& Row(int i) { return Rows.at(static_cast<size_t>(i)); }

private:
  CheckListBox& List;
  std::vector<TRow> Rows;
};

CheckListBox::CheckListBox(QWidget* parent) : QListView(parent), Items(new TItems(*this)) {
  setModel(Items);
}

void CheckListBox::SetSorted(bool sorted) {
  Sorted = sorted;
}

void CheckListBox::SetColumns(int columns) {
  Columns = std::max(1, columns);
  setFlow(QListView::TopToBottom);
  setWrapping(Columns > 1);
  setResizeMode(QListView::Adjust);
  // Laid out in cells of the grid, every item takes the same room: measuring each of thousands
  // of texts would only be thrown away.
  setUniformItemSizes(Columns > 1);
  LayColumns();
}

void CheckListBox::SetItems(const TOrdinalItems& items) {
  std::vector<const TOrdinalItem*> order;
  if (Sorted) {
    order = CollationOrder(items);
  } else {
    order.reserve(static_cast<size_t>(items.size()));
    for (const TOrdinalItem& item : items) order.push_back(&item);
  }
  std::vector<TItems::TRow> rows;
  rows.reserve(order.size());
  for (const TOrdinalItem* entry : order) rows.push_back({entry->Text, entry->Ordinal, false});
  Items->Reset(std::move(rows));
}

void CheckListBox::RemoveItem(int index) {
  Items->Remove(index);
}

int CheckListBox::Count() const {
  return Items->rowCount();
}

QString CheckListBox::Text(int index) const {
  return Items->Row(index).Text;
}

int CheckListBox::Ordinal(int index) const {
  return Items->Row(index).Ordinal;
}

bool CheckListBox::IsChecked(int index) const {
  return Items->Row(index).Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
  Items->SetChecked(index, checked);
}

QModelIndex CheckListBox::ItemIndex(int index) const {
  return Items->index(index);
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  LayColumns();
}

void CheckListBox::LayColumns() {
  if (Columns == 1) return;
  const int height =
      std::max(fontMetrics().height(), style()->pixelMetric(QStyle::PM_IndicatorHeight)) + 4;
  setGridSize(QSize(viewport()->width() / Columns, height));
}

} // namespace vorkant
