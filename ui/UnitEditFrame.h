#pragma once
// The row editor of the unit table: the unit's on-screen names and description above six pages
// of grids and check lists grouped by topic. The names live in two string files, keyed by the
// unit's name in the table (column 0).
//
// Six grids gather rows of several columns and unit parameters (group tags 65536 to 393216);
// the other controls edit one column each, by its tag. The owner, the unit table frame, keeps
// the working row and says when to show and when to store; the names the user changed are
// handed to it as changes of their string files (AddNameChanges), never by StoreControls.

#include "TREFrame.h"
#include "UnitColumns.h"

#include <array>
#include <optional>
#include <string>

class QLineEdit;

namespace vorkant {
class tKVDEdit;
}
class QTabWidget;

namespace vorkant {

class TUnitEditor : public TTableRowEditor {
  Q_OBJECT

public:
  explicit TUnitEditor(QWidget* parent = nullptr);

  // Chooses the unit table and its field list, then binds as every row editor does.
  void BindData(tKVDStructureData& dataSet) override;
  // The working row, then its names and description.
  void ShowControls() override;
  // The texts the user changed here since they were shown, as changes of their string files. A
  // text a string file cannot hold raises EConvertError, and then none is added.
  void AddNameChanges(tKVDEdit& edit) const;
  // After the string files changed: the texts the user did not change show what the files hold
  // now; a changed one is kept as typed.
  void RefreshNames();

  // The unit list of the retraining sheet (tag 44) offers troops only.
  void FillItems(TOrdinalItems& target, int code) const override;

  // The top page control, for the owner to choose the page shown first.
  QTabWidget& Pages() const { return *pcMain; }

protected:
  void AddListRows(ValueListEditor& grid, int tag) override;

private:
  // A text of the header and the unit text it edits.
  struct TNameEdit {
    tUnitText Text;
    QLineEdit* Edit;
    const char16_t* Caption; // names the field in messages
  };
  // The texts last shown, in the order of NameEdits: an edit that still shows its text was not
  // changed by the user, and storing it would overwrite a change made elsewhere.
  std::array<QString, 3> ShownNames;

  QLineEdit* edSingular;
  QLineEdit* edPlural;
  QLineEdit* edDesc;
  QTabWidget* pcMain;

  QWidget* CreateHeader();
  // A page of pcMain whose sheets sit in a page control of their own, tabs at the bottom.
  QTabWidget& AddNestedPages(const QString& caption);
  // A sheet captioned by its column, hidden with it when the table lacks the column.
  QWidget& AddTaggedSheet(QTabWidget& pages, int tag);
  void AddGrid(QWidget& sheet, int tag, bool validated);
  void AddCheckList(QWidget& sheet, int tag, bool sorted);

  std::array<TNameEdit, 3> NameEdits() const;
  std::string UnitKey() const;
  // The current text of a name in its string file; none when the file lacks the key.
  std::optional<std::string> StoredName(const TNameEdit& name) const;
};

} // namespace vorkant
