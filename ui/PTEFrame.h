#pragma once
// The page of missile weapons: the list of every projectile and, beside it, the projectile editor
// on a working row. The current projectile's table row takes the edits only when they are
// accepted, by the working row's line text.
//
// The frame keeps the current projectile and the list items as row positions, resolved against
// the table whenever they are used: a load that fails part-way frees rows, and nothing here may
// still point at them.

#include <QWidget>
#include <memory>
#include <optional>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkant {

class TProjectileEditor;
class tKVDStructureData;
class tKVDTableRow;

class TProjectileTableEditor : public QWidget {
  Q_OBJECT

public:
  explicit TProjectileTableEditor(QWidget* parent = nullptr);
  // Detaches the list's change event first, so the data set may already be gone.
  ~TProjectileTableEditor() override;

  // The main window calls these four.
  //
  // After every load of the data set: binds the editor to it and starts a new working row; the
  // list is emptied and no projectile is current, so the editor is disabled.
  void BindData(tKVDStructureData& dataSet);
  // Right after BindData: lists the projectiles and selects the first, which becomes current and
  // is shown; with none the editor stays disabled.
  void RebuildList();
  // Before every save and patch operation, and by the accept action: the editor's values go
  // into the current projectile's table row. A value that does not convert raises a conversion
  // error (EKVDTableError naming the column, row and table) and nothing reaches the table.
  void CommitRow();
  // Before every load, and by the cancel action: shows the current projectile from the table
  // again, dropping the edits.
  void ShowCurrentRow();

private:
  QTreeWidget* lvProjectiles;
  QSplitter* Splitter1;
  TProjectileEditor* peMain;

  tKVDStructureData* Data = nullptr;
  std::unique_ptr<tKVDTableRow> WorkingRow;
  std::optional<int> CurrentRow;

  void FillProjectiles();
  void lvProjectilesChange(QTreeWidgetItem* item);
  void SelectRow(std::optional<int> row);
  // The current table row, when its position still lies inside the table.
  tKVDTableRow* CurrentTableRow() const;
  bool RowChanged() const;
  void StoreEditor();
};

} // namespace vorkant
