#include "CheckListBox.h"

#include "Collation.h"
#include "Errors.h"
#include "QtText.h"

#include <QAbstractListModel>
#include <QStyle>
#include <algorithm>
#include <string>
#include <utility>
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

// Each ordinal once, ascending.
std::vector<int> Ascending(std::vector<int> ordinals) {
  std::sort(ordinals.begin(), ordinals.end());
  ordinals.erase(std::unique(ordinals.begin(), ordinals.end()), ordinals.end());
  return ordinals;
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

  // Every row anew, unchecked, in one reset.
  void Fill(const TOrdinalItems& items, bool sorted) {
    std::vector<const TOrdinalItem*> order;
    if (sorted) {
      order = CollationOrder(items);
    } else {
      order.reserve(static_cast<size_t>(items.size()));
      for (const TOrdinalItem& item : items) order.push_back(&item);
    }
    beginResetModel();
    Rows.clear();
    Rows.reserve(order.size());
    for (const TOrdinalItem* entry : order) Rows.push_back({entry->Text, entry->Ordinal, false});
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

  // Every row checked when its ordinal is among the ascending ordinals, in one update.
  void CheckOrdinals(const std::vector<int>& ordinals) {
    for (TRow& row : Rows)
      row.Checked = std::binary_search(ordinals.begin(), ordinals.end(), row.Ordinal);
    if (!Rows.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
  }

  std::vector<int> CheckedOrdinals() const {
    std::vector<int> ordinals;
    for (const TRow& row : Rows)
      if (row.Checked) ordinals.push_back(row.Ordinal);
    return ordinals;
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
  Source = nullptr;
  PendingChecks.clear();
  Items->Fill(items, Sorted);
}

void CheckListBox::SetItemSource(std::function<TOrdinalItems()> source) {
  SetItems({});
  Source = std::move(source);
  // A list in sight already gets no show event to make them.
  if (isVisible()) MakeItems();
}

void CheckListBox::MakeItems() const {
  if (!Source) return;
  const std::function<TOrdinalItems()> source = std::exchange(Source, nullptr);
  Items->Fill(source(), Sorted);
  Items->CheckOrdinals(std::exchange(PendingChecks, {}));
}

void CheckListBox::RemoveItem(int index) {
  MakeItems();
  Items->Remove(index);
}

int CheckListBox::Count() const {
  MakeItems();
  return Items->rowCount();
}

QString CheckListBox::Text(int index) const {
  MakeItems();
  return Items->Row(index).Text;
}

int CheckListBox::Ordinal(int index) const {
  MakeItems();
  return Items->Row(index).Ordinal;
}

bool CheckListBox::IsChecked(int index) const {
  MakeItems();
  return Items->Row(index).Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
  MakeItems();
  Items->SetChecked(index, checked);
}

void CheckListBox::SetCheckedOrdinals(std::vector<int> ordinals) {
  ordinals = Ascending(std::move(ordinals));
  if (Source)
    PendingChecks = std::move(ordinals);
  else
    Items->CheckOrdinals(ordinals);
}

std::vector<int> CheckListBox::CheckedOrdinals() const {
  if (Source) return PendingChecks;
  return Ascending(Items->CheckedOrdinals());
}

QModelIndex CheckListBox::ItemIndex(int index) const {
  MakeItems();
  return Items->index(index);
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  LayColumns();
}

void CheckListBox::showEvent(QShowEvent* event) {
  MakeItems();
  QListView::showEvent(event);
}

void CheckListBox::LayColumns() {
  if (Columns == 1) return;
  const int height =
      std::max(fontMetrics().height(), style()->pixelMetric(QStyle::PM_IndicatorHeight)) + 4;
  setGridSize(QSize(viewport()->width() / Columns, height));
}

} // namespace vorkant
