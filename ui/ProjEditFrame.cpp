/*
 * Sets up the shared row editor for projectiles with a single grid, whose tag of -1 gives it the
 * columns that have no control of their own.
 */
#include "ProjEditFrame.h"

#include "KVDStruc.h"
#include "ValueListEditor.h"

#include <QVBoxLayout>

namespace vorkant {

TProjectileEditor::TProjectileEditor(QWidget* parent)
    : TTableRowEditor(parent), ValueListEditor1(new ValueListEditor(this)) {
  ValueListEditor1->setObjectName("ValueListEditor1");
  ValueListEditor1->SetColumnWidths(290, 137);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ValueListEditor1);
  AddTaggedControl(*ValueListEditor1, -1);
}

void TProjectileEditor::BindData(tKVDStructureData& dataSet) {
  // Table and field list come first, as the base's binding reads both to build rows.
  SetTable(dataSet.Table(TableProjectiles));
  SetFieldList(dataSet.List(ListProjectileFields));
  TTableRowEditor::BindData(dataSet);
}

} // namespace vorkant
