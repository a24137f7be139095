#pragma once
// The window of a mass edit: the rule is built here (which rows, the condition, the columns and
// their new values) and every change it would make is listed as it is typed; "Применить" is
// offered only while the rule reads and no value is refused.

#include "KVDMassEdit.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace vorkant {

class TfmMassEdit : public QDialog {
  Q_OBJECT

public:
  // listed: the rows the page's list shows now, offered as a choice of rows.
  TfmMassEdit(QWidget* parent, const tKVDStructureData& dataSet, int table,
              std::vector<int> listed);

  // The change the rule makes now; empty while it does not read or a value is refused.
  const tKVDEdit& Edit() const { return Result.Edit; }

private:
  const tKVDStructureData& Data;
  int Table;
  std::vector<int> Listed;
  tMassEditResult Result;

  QComboBox* cbRows;
  QLineEdit* edCondition;
  QComboBox* cbColumn;
  QComboBox* cbElement;
  QLineEdit* edValue;
  QListWidget* lbSets;
  QLabel* lblState;
  QTreeWidget* lvPreview;
  QPushButton* btnApply;

  QWidget* CreateRulePanel();
  QWidget* CreateColumnPicker();
  // The elements of the column chosen: its value list's names, or none.
  void FillElements();
  // The reference to the column and element chosen, as a rule writes it.
  QString ChosenReference() const;
  void AddAssignment();
  // Reads the rule anew and lists what it would change.
  void UpdatePreview();
  void ShowResult();
};

} // namespace vorkant
