#pragma once
// A list of check boxes, each item carrying the ordinal of the named-list entry it shows. Items
// are game text; a sorted list shows them in the collation order of game text, letter case
// ignored. The items live in a model of plain rows, so that a list of thousands of names fills
// and empties at once. Items may also come from a source that makes them when the list is first
// shown or asked about them: a list of thousands on a sheet out of sight then costs nothing.

#include "OrdinalItems.h"

#include <QListView>
#include <functional>
#include <vector>

namespace vorkant {

class CheckListBox : public QListView {
  Q_OBJECT

public:
  explicit CheckListBox(QWidget* parent = nullptr);

  // Takes effect with the next SetItems.
  void SetSorted(bool sorted);
  // Items flow top to bottom through this many columns of equal width.
  void SetColumns(int columns);

  // Replaces every item in one update; all start unchecked.
  void SetItems(const TOrdinalItems& items);
  // Replaces every item, as SetItems does, by what the source makes once the list is shown (at
  // once when it is in sight) or an item is asked for; until then checks go by ordinal
  // (SetCheckedOrdinals).
  void SetItemSource(std::function<TOrdinalItems()> source);
  void RemoveItem(int index);

  int Count() const;
  QString Text(int index) const;
  int Ordinal(int index) const;
  bool IsChecked(int index) const;
  // Raises no CheckClicked.
  void SetChecked(int index, bool checked);
  // Checks exactly the items of these ordinals, made or still to be made; raises no
  // CheckClicked.
  void SetCheckedOrdinals(std::vector<int> ordinals);
  // The ordinals of the checked items, ascending, each once.
  std::vector<int> CheckedOrdinals() const;
  // Where item index stands in the view's model.
  QModelIndex ItemIndex(int index) const;

signals:
  // The user checked or unchecked the item.
  void CheckClicked(int index);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  class TItems;
  TItems* Items;
  bool Sorted = false;
  int Columns = 1;
  // Items not made yet, and the ordinals to check once they are, ascending.
  mutable std::function<TOrdinalItems()> Source;
  mutable std::vector<int> PendingChecks;

  void LayColumns();
  // The items made from the source, if one is waiting.
  void MakeItems() const;
};

} // namespace vorkant
