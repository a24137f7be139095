#pragma once
// A window that lists changes of the data place by place: the current data against the base data,
// or what a patch would change before it is applied. Each line names its page, row and column
// with the base and the current text; the list sorts by any column and filters by a text.

#include "KVDChanges.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QDialogButtonBox;

namespace vorkant {

// One line of the window: a change, the page that shows its data (empty for data no page
// shows), and whether it would overwrite an edit not yet saved.
struct TListedChange {
  tDataChange Change;
  QString Page;
  bool OverwritesEdit = false;
};

class TfmChanges : public QDialog {
  Q_OBJECT

public:
  enum class TMode {
    View,    // a window of its own; a double click shows the place
    Preview, // a question before a patch is applied: "Применить" or "Отмена"
  };

  explicit TfmChanges(QWidget* parent, TMode mode);

  // Replaces the lines; note is shown above them (none hides it).
  void ShowChanges(std::vector<TListedChange> changes, const QString& note);
  const std::vector<TListedChange>& Changes() const { return Listed; }

signals:
  // The user asked to see the place of a change.
  void PlaceChosen(const tDataChange& place);

private:
  TMode Mode;
  std::vector<TListedChange> Listed;
  QLabel* lblNote;
  QLineEdit* edFilter;
  QTreeWidget* lvChanges;

  void ApplyFilter();
  void ItemActivated(QTreeWidgetItem* item);
};

} // namespace vorkant
