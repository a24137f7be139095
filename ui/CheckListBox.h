#pragma once
// A list of check boxes, each item carrying the ordinal of the named-list entry it shows. Items
// are game text; a sorted list shows them in the collation order of game text, letter case
// ignored. The items live in a model of plain rows, so that a list of thousands of names fills
// and empties at once.

#include "OrdinalItems.h"

#include <QListView>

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
  void RemoveItem(int index);

  int Count() const;
  QString Text(int index) const;
  int Ordinal(int index) const;
  bool IsChecked(int index) const;
  // Raises no CheckClicked.
  void SetChecked(int index, bool checked);
  // Where item index stands in the view's model.
  QModelIndex ItemIndex(int index) const;

signals:
  // The user checked or unchecked the item.
  void CheckClicked(int index);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  class TItems;
  TItems* Items;
  bool Sorted = false;
  int Columns = 1;

  void LayColumns();
};

} // namespace vorkant
