#pragma once
// The row editor of the projectile table: one grid in which every column of the projectile is a
// row. The grid has no validation: a value is converted to its column's type, and so tested,
// only when it is stored.

#include "TREFrame.h"

namespace vorkant {

class TProjectileEditor : public TTableRowEditor {
  Q_OBJECT

public:
  explicit TProjectileEditor(QWidget* parent = nullptr);

  // Chooses the projectile table and its field list, then binds as every row editor does.
  void BindData(tKVDStructureData& dataSet) override;

  // The one grid, tagged -1: every column of the table.
  ValueListEditor& Grid() const { return *ValueListEditor1; }

private:
  ValueListEditor* ValueListEditor1;
};

} // namespace vorkant
