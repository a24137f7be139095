#pragma once
// The string editor: every string file of the data set on a tab of its own; the file's strings in
// a grid filtered by key and value; its sub-lists edited row by row, the rows labelled by the
// items of another sub-list of the same length if wished, or as text, one item per line.
//
// An edit of a grid cell reaches the string file as soon as the cell is left; the text page waits
// for CommitSubListText. A load frees every sub-list but keeps the string files, so the frame
// knows a sub-list by its file and name and looks it up at each use: no view ever holds a list
// that a load, whole or failed part-way, has freed.

#include "EditorPage.h"
#include "StringList.h"

#include <QMetaType>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkant {

class tKVDLocalisation;
class tKVDStructureData;
class ValueListEditor;

// A sub-list by its string file and its entry name (which begins with "_").
struct TSubListRef {
  tKVDLocalisation* File = nullptr;
  std::string Name;
  friend bool operator==(const TSubListRef&, const TSubListRef&) = default;
};

class TLocEditor : public QWidget, public TEditorPage {
  Q_OBJECT

public:
  explicit TLocEditor(QWidget* parent = nullptr);
  ~TLocEditor() override;

  // After every load (RefreshEditors): one tab per string file, the first file shown, no
  // sub-list chosen, rows numbered.
  void BindData(tKVDStructureData& dataSet) override;
  // Before the data set goes away: the frame forgets it and shows nothing, so that none of its
  // handlers, the sub-list list's change handler among them, reads the data any more.
  void Detach() override;
  void CommitPending() override { CommitSubListText(); }
  void DropPending() override { RevertSubListText(); }
  bool HasPendingEdits() override;
  bool ShowEdit(const tKVDEdit& edit, bool select) override;
  bool ShowsPlace(const tDataPlace& place) const override;
  bool ShowPlace(const tDataPlace& place) override;

  // From PostEditors, before every save and patch operation and by the accept action: commits
  // every pending edit, an open cell edit of either grid and, when the text page is in front,
  // its lines as the items of the shown sub-list; a sub-list that ends with an empty item keeps
  // it when the text lost its last empty line. A text that cannot be stored raises
  // EConvertError naming it; the sub-list and the text page then stay as they were.
  void CommitSubListText();
  // From CancelEditors, before every load and by the cancel action: the text page shows the
  // shown sub-list's items again; a sub-list that a load has dropped is shown no more.
  void RevertSubListText();

  // The filter action and Enter in a filter box: FillStrings, then FillSubLists. Typing into the
  // filter boxes filters nothing until then. A filter holding a character no game text holds
  // matches nothing.
  void ApplyFilter();
  // The strings of the shown file whose key contains the key filter and whose whole text
  // key=value contains the value filter, letter case ignored, in the file's order.
  void FillStrings();
  // The sub-lists of the shown file whose name contains the key filter; none is chosen after it.
  void FillSubLists();

private:
  QTabBar* tcMain;
  QLineEdit* edKeyPattern;
  QLineEdit* edValuePattern;
  QTabWidget* pcMain;
  QWidget* tsStrings;
  QWidget* tsLists;
  ValueListEditor* vleStrings;
  QTreeWidget* lvLists;
  QTabWidget* pcSubList;
  QWidget* tsValueList;
  QWidget* tsMemo;
  QComboBox* cbKeyList;
  ValueListEditor* vleSubList;
  QPlainTextEdit* memoSubList;

  tKVDStructureData* Data = nullptr;
  tKVDLocalisation* CurrentFile = nullptr;
  int CurrentFileIndex = -1;
  std::optional<TSubListRef> CurrentSubList;
  // The sub-list whose items label the rows of the sub-list grid; none numbers them.
  std::optional<TSubListRef> KeyList;
  // The texts key=value of the string grid's rows, so that an edited row replaces its very string.
  tStringList StringRows;

  QWidget* BuildFilterPanel();
  QWidget* BuildStringsPage();
  QWidget* BuildListsPage();
  QWidget* BuildValueListPage();
  QWidget* BuildMemoPage();
  void ConnectHandlers();
  template <typename... Args> auto Guarded(void (TLocEditor::*handler)(Args...));

  void Bind(tKVDStructureData* dataSet);
  void RefillTabs();
  void ShowStringFile(int index);
  // Brings the first string or sub-list that the edit changed into view.
  void SelectChange(const tKVDEdit& edit);
  // The file's page shown with the string of that key, or else the sub-list of that name,
  // selected.
  void SelectEntry(int file, const std::string& string, const std::string& subList);
  void SelectString(const std::string& key);
  void SelectSubList(const std::string& name);
  // Commits the change of the shown sub-list's items as one step.
  void CommitSubList(const QString& step, std::vector<std::string> items);
  void ShowSubList(const std::optional<TSubListRef>& list);
  void FillSubListRows(const tStringList* items);
  void FillKeyLists();
  void ApplyKeyList(const std::optional<TSubListRef>& list);
  std::optional<TSubListRef> KeyListChoice(int index) const;

  void tcMainChange(int index);
  void lvListsChange(QTreeWidgetItem* current);
  void cbKeyListChange(int index);
  void vleStringsValidate(int row, const QString& value);
  void vleSubListValidate(int row, const QString& value);
};

} // namespace vorkant

Q_DECLARE_METATYPE(vorkant::TSubListRef)
