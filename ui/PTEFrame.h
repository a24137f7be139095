#pragma once
// The page of missile weapons: the list of every projectile and, beside it, the projectile editor
// on a working row. The current projectile's table row takes the edits only when they are
// accepted, by the working row's line text.
//
// The frame keeps the current projectile and the list items as row positions, resolved against
// the table whenever they are used: a load that fails part-way frees rows, and nothing here may
// still point at them.

#include "TableEditorPage.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkant {

class TProjectileEditor;

class TProjectileTableEditor : public TTableEditorPage {
  Q_OBJECT

public:
  explicit TProjectileTableEditor(QWidget* parent = nullptr);
  // Detaches the list's change event first, so the data set may already be gone.
  ~TProjectileTableEditor() override;

  // After every load: binds the editor to the data set with a new working row and lists the
  // projectiles (RebuildList).
  void BindData(tKVDStructureData& dataSet) override;
  void Detach() override;
  bool ShowEdit(const tKVDEdit& edit, bool select) override;

  // Lists the projectiles and selects the first, which becomes current and is shown; with none
  // the editor stays disabled.
  void RebuildList();

protected:
  void FocusCurrentItem() override;
  QTreeWidget& RowList() const override { return *lvProjectiles; }
  int RowOf(const QTreeWidgetItem& item) const override;

private:
  QTreeWidget* lvProjectiles;
  QSplitter* Splitter1;
  TProjectileEditor* peMain;

  void FillProjectiles();
  QTreeWidgetItem* ItemOfRow(int row) const;
  void lvProjectilesChange(QTreeWidgetItem* item);
};

} // namespace vorkant
