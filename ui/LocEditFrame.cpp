/*
 * Edits the string files of a data set: a tab per file, a grid of keys and texts, and sub-lists
 * shown both as a grid and as plain text. Choosing a tab runs ShowStringFile, which refills
 * strings and sub-lists through the filters; choosing a list runs ShowSubList, which fills both
 * its editors. A changed cell is committed from its validate handler, while the plain text waits
 * for CommitSubListText. Sub-lists are remembered by file and name and looked up through Find when
 * needed. Changes go through CommitEdit, into the history when there is one.
 */
#include "LocEditFrame.h"

#include "Dialogs.h"
#include "EditHistory.h"
#include "Errors.h"
#include "KVDLoc.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TextHelpers.h"
#include "ValueListEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorkant {
namespace {

constexpr int RefRole = Qt::UserRole;

template <typename T> T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QWidget* Page(const char* name) {
  return Named(new QWidget, name);
}

// Lays the widgets one below the other, edge to edge.
QVBoxLayout* Column(QWidget* owner) {
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// The sub-list as its file holds it now; none when a load has dropped it.
tStringList* Find(const std::optional<TSubListRef>& ref) {
  // Looked up by name on each call: an edit or a load can replace the list, so the pointer is for
  // use right away and must not be kept.
  if (!ref) return nullptr;
  int i = ref->File->Entries().IndexOfName(ref->Name);
  return i < 0 ? nullptr : ref->File->SubListAt(i);
}

// A filter text in the files' code page; none when it holds a character that no game text holds,
// so that it matches nothing.
std::optional<std::string> FilterText(const QLineEdit& edit) {
  try {
    return FromQt(edit.text());
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// With keys of 3 items, row 2 takes the third key and row 3, past their end, is labelled 4;
// without keys the rows count from 1.
QString RowLabel(const tStringList* keys, int row) {
  return keys && keys->Count() > row ? ToQt(keys->Item(row)) : QString::number(row + 1);
}

// One item per line; a final empty item is a final empty line, so the text reads back the same.
QString MemoText(const tStringList& items) {
  // The items a, b and an empty one give the lines a, b and a last empty one, which MemoLines
  // splits into the same three items.
  QStringList lines;
  for (int i = 0; i < items.Count(); ++i) lines << ToQt(items.Item(i));
  return lines.join(u'\n');
}

// From the raw text, as the plain one turns no-break spaces into blanks; a line break typed
// within a paragraph ends a line too, as the user sees it.
QStringList MemoLines(const QPlainTextEdit& memo) {
  QString text = memo.document()->toRawText();
  text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
  return text.split(QChar::ParagraphSeparator);
}

// A typed item in the files' code page; raises when the string file cannot hold it, naming the
// item by its row label (field).
std::string StorableItem(const QString& text, const QString& field, std::string_view listName,
                         int index) {
  // The first check runs on the typed text, so that a refusal can name the row by field; the last
  // one needs the bytes as they would be stored.
  CheckGameText(text, field);
  std::string item = FromQt(text);
  tKVDLocalisation::CheckStorableItem(listName, index, item);
  return item;
}

} // namespace

TLocEditor::TLocEditor(QWidget* parent) : QWidget(parent) {
  resize(591, 451);
  tcMain = Named(new QTabBar, "tcMain");
  tcMain->setExpanding(false);
  tcMain->setUsesScrollButtons(true);
  pcMain = Named(new QTabWidget, "pcMain");
  pcMain->addTab(BuildStringsPage(), QStringLiteral("Строки"));
  pcMain->addTab(BuildListsPage(), QStringLiteral("Списки"));
  pcMain->setCurrentWidget(tsLists);

  QVBoxLayout* layout = Column(this);
  layout->addWidget(tcMain);
  layout->addWidget(BuildFilterPanel());
  layout->addWidget(pcMain, 1);
  // Handlers are connected once the widgets exist. Showing no sub-list then sets the empty state:
  // the text box read-only and the grid closed to editing.
  ConnectHandlers();
  ShowSubList(std::nullopt);
}

TLocEditor::~TLocEditor() {
  // A cell still being edited is committed as its editor goes, after this object's members.
  vleStrings->SetValidateHandler(nullptr);
  vleSubList->SetValidateHandler(nullptr);
}

QWidget* TLocEditor::BuildFilterPanel() {
  QWidget* panel = Page("Panel1");
  panel->setFixedHeight(89);
  edKeyPattern = Named(new QLineEdit, "edKeyPattern");
  edValuePattern = Named(new QLineEdit, "edValuePattern");
  auto* layout = new QFormLayout(panel);
  layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  layout->addRow(Named(new QLabel(QStringLiteral("Фильтр для ключа")), "Label1"), edKeyPattern);
  layout->addRow(Named(new QLabel(QStringLiteral("Фильтр для значения")), "Label2"),
                 edValuePattern);
  return panel;
}

QWidget* TLocEditor::BuildStringsPage() {
  tsStrings = Page("tsStrings");
  vleStrings = Named(new ValueListEditor, "vleStrings");
  vleStrings->SetTitles(QStringLiteral("Ключ"), QStringLiteral("Текст"));
  vleStrings->SetColumnWidths(170, 399);
  Column(tsStrings)->addWidget(vleStrings);
  return tsStrings;
}

QWidget* TLocEditor::BuildListsPage() {
  tsLists = Page("tsLists");
  lvLists = Named(new QTreeWidget, "lvLists");
  lvLists->setRootIsDecorated(false);
  lvLists->setHeaderLabels({QStringLiteral("Список")});
  lvLists->setColumnWidth(0, 250);

  pcSubList = Named(new QTabWidget, "pcSubList");
  pcSubList->addTab(BuildValueListPage(), QStringLiteral("Редактор списка"));
  pcSubList->addTab(BuildMemoPage(), QStringLiteral("Редактор текста"));
  pcSubList->setCurrentWidget(tsMemo);

  auto* splitter = Named(new QSplitter(Qt::Horizontal), "Splitter1");
  splitter->addWidget(lvLists);
  splitter->addWidget(pcSubList);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({257, 334});
  Column(tsLists)->addWidget(splitter);
  return tsLists;
}

QWidget* TLocEditor::BuildValueListPage() {
  tsValueList = Page("tsValueList");
  QWidget* panel = Page("Panel2");
  panel->setFixedHeight(41);
  cbKeyList = Named(new QComboBox, "cbKeyList");
  // The first item stands for plain row numbers and carries no TSubListRef; FillKeyLists keeps it
  // and replaces those after it.
  cbKeyList->addItem(QStringLiteral("Номера строк"));
  auto* row = new QHBoxLayout(panel);
  row->addWidget(Named(new QLabel(QStringLiteral("Список ключей")), "Label4"));
  row->addWidget(cbKeyList, 1);

  vleSubList = Named(new ValueListEditor, "vleSubList");
  vleSubList->SetColumnWidths(150, 147);
  QVBoxLayout* layout = Column(tsValueList);
  layout->addWidget(panel);
  layout->addWidget(vleSubList, 1);
  return tsValueList;
}

QWidget* TLocEditor::BuildMemoPage() {
  tsMemo = Page("tsMemo");
  memoSubList = Named(new QPlainTextEdit, "memoSubList");
  memoSubList->setLineWrapMode(QPlainTextEdit::NoWrap);
  Column(tsMemo)->addWidget(memoSubList);
  return tsMemo;
}

// The handler run so that no failure crosses the event loop.
template <typename... Args> auto TLocEditor::Guarded(void (TLocEditor::*handler)(Args...)) {
  // Args comes from the handler, so the lambda accepts just what the handler does:
  // currentItemChanged sends two items, lvListsChange takes the current one and Qt drops the
  // other.
  return [this, handler](Args... args) { RunGuarded([&] { (this->*handler)(args...); }); };
}

void TLocEditor::ConnectHandlers() {
  connect(tcMain, &QTabBar::currentChanged, this, Guarded(&TLocEditor::tcMainChange));
  connect(lvLists, &QTreeWidget::currentItemChanged, this, Guarded(&TLocEditor::lvListsChange));
  // Only the user's choice: refilling the items changes the selection too.
  connect(cbKeyList, &QComboBox::activated, this, Guarded(&TLocEditor::cbKeyListChange));
  // Filters take effect on Enter, not while typing.
  for (QLineEdit* filter : {edKeyPattern, edValuePattern})
    connect(filter, &QLineEdit::returnPressed, this, Guarded(&TLocEditor::ApplyFilter));
  // The grids show a refusal themselves and keep the cell open.
  vleStrings->SetValidateHandler([this](ValueListEditor&, int row, const QString&,
                                        const QString& value) { vleStringsValidate(row, value); });
  vleSubList->SetValidateHandler([this](ValueListEditor&, int row, const QString&,
                                        const QString& value) { vleSubListValidate(row, value); });
}

void TLocEditor::BindData(tKVDStructureData& dataSet) {
  Bind(&dataSet);
}

void TLocEditor::Detach() {
  Bind(nullptr);
}

void TLocEditor::Bind(tKVDStructureData* dataSet) {
  Data = dataSet;
  // Its file pointer belongs to the old data set, so it must go before the refill, which looks up
  // row labels through it.
  KeyList.reset();
  RefillTabs();
  ShowStringFile(Data && Data->StringFileCount() > 0 ? 0 : -1);
}

void TLocEditor::RefillTabs() {
  // Removing and adding tabs changes the current one; with the signal blocked this does not refill
  // the page at each step, and Bind shows the first file itself afterwards.
  const QSignalBlocker blocker(tcMain);
  tcMain->setUpdatesEnabled(false);
  while (tcMain->count() > 0) tcMain->removeTab(0);
  if (Data) {
    const tStringList& files = Data->List(ListStringFiles);
    for (int i = 0; i < files.Count(); ++i) tcMain->addTab(ToQt(files.NameAt(i)));
  }
  tcMain->setCurrentIndex(0);
  tcMain->setUpdatesEnabled(true);
}

void TLocEditor::tcMainChange(int index) {
  ShowStringFile(index);
}

void TLocEditor::ShowStringFile(int index) {
  // The tab index serves as the file's index in the data set. An index out of range, such as -1
  // from an empty tab bar, shows no file.
  const bool shown = Data && index >= 0 && index < Data->StringFileCount();
  CurrentFileIndex = shown ? index : -1;
  CurrentFile = shown ? &Data->StringFile(index) : nullptr;
  ApplyFilter();
}

void TLocEditor::ApplyFilter() {
  FillStrings();
  FillSubLists();
}

void TLocEditor::FillStrings() {
  tStringList rows;
  std::optional<std::string> key = FilterText(*edKeyPattern);
  std::optional<std::string> value = FilterText(*edValuePattern);
  // A filter text that cannot be converted leaves rows empty, and so the grid.
  if (CurrentFile && key && value) CurrentFile->Filter(rows, *key, *value);
  const TGridUpdate update(*vleStrings);
  vleStrings->ClearRows();
  for (int i = 0; i < rows.Count(); ++i)
    vleStrings->AddRow(ToQt(rows.NameAt(i)), ToQt(rows.ValueAt(i)));
  // Row i here is row i of the grid, with the key and text as stored: vleStringsValidate takes the
  // old text from it, and SelectString finds the grid row by it.
  StringRows = std::move(rows);
}

void TLocEditor::FillSubLists() {
  QList<QTreeWidgetItem*> items;
  std::optional<std::string> key = FilterText(*edKeyPattern);
  for (int i = 0; CurrentFile && key && i < CurrentFile->Count(); ++i) {
    std::string_view name = CurrentFile->NameAt(i);
    // Entries without a sub-list are passed over. The value filter does not apply to this list,
    // and an empty key filter lets each sub-list through.
    if (!CurrentFile->SubListAt(i) || (!key->empty() && !ContainsTextIgnoreCase(name, *key)))
      continue;
    auto* item = new QTreeWidgetItem(QStringList{ToQt(name)});
    item->setData(0, RefRole, QVariant::fromValue(TSubListRef{CurrentFile, std::string(name)}));
    items << item;
  }
  {
    // Clearing the tree changes its current item; the signal is held back, and the one ShowSubList
    // below empties the editors instead.
    const QSignalBlocker blocker(lvLists);
    lvLists->clear();
    lvLists->addTopLevelItems(items);
  }
  ShowSubList(std::nullopt);
}

void TLocEditor::lvListsChange(QTreeWidgetItem* current) {
  if (!current) return ShowSubList(std::nullopt);
  ShowSubList(current->data(0, RefRole).value<TSubListRef>());
}

void TLocEditor::ShowSubList(const std::optional<TSubListRef>& list) {
  // CurrentSubList is set before FillKeyLists, which reads it. The rows are first labelled by the
  // earlier KeyList; FillKeyLists relabels them when that choice no longer fits.
  const tStringList* items = Find(list);
  CurrentSubList = items ? list : std::nullopt;
  FillSubListRows(items);
  memoSubList->setPlainText(items ? MemoText(*items) : QString());
  memoSubList->setReadOnly(items == nullptr);
  FillKeyLists();
}

void TLocEditor::FillSubListRows(const tStringList* items) {
  {
    const TGridUpdate update(*vleSubList);
    vleSubList->ClearRows();
    const tStringList* keys = Find(KeyList);
    for (int i = 0; items && i < items->Count(); ++i)
      vleSubList->AddRow(RowLabel(keys, i), ToQt(items->Item(i)));
    // The final empty item of a sub-list cannot be edited in the grid.
    if (items && items->Count() > 0 && items->Item(items->Count() - 1).empty())
      vleSubList->SetReadOnly(items->Count() - 1, true);
  }
  if (vleSubList->rowCount() > 0) vleSubList->setCurrentCell(0, 1);
  vleSubList->SetEditingEnabled(items != nullptr);
}

void TLocEditor::FillKeyLists() {
  // Read before the items go, as removing the chosen one moves the combo box to another.
  const int remembered = cbKeyList->currentIndex();
  while (cbKeyList->count() > 1) cbKeyList->removeItem(1);
  const tStringList* shown = Find(CurrentSubList);
  if (!shown) return;
  for (int f = 0; f < Data->StringFileCount(); ++f) {
    tKVDLocalisation& file = Data->StringFile(f);
    for (int i = 0; i < file.Count(); ++i) {
      const tStringList* items = file.SubListAt(i);
      // Keys pair with items by position, so only sub-lists of the same length are offered: a list
      // of 12 items gets those with 12 from the string files, itself included.
      if (!items || items->Count() != shown->Count()) continue;
      cbKeyList->addItem(ToQt(file.NameAt(i)),
                         QVariant::fromValue(TSubListRef{&file, std::string(file.NameAt(i))}));
    }
  }
  // The item at the same index may be another sub-list by now, so the choice is kept only when it
  // still refers to KeyList.
  if (remembered >= 0 && remembered < cbKeyList->count() && KeyListChoice(remembered) == KeyList) {
    cbKeyList->setCurrentIndex(remembered);
    return;
  }
  // Setting the index from code does not emit activated, so the labels go back to numbers by a
  // direct call.
  cbKeyList->setCurrentIndex(0);
  ApplyKeyList(std::nullopt);
}

// The sub-list an item of the key-list choice carries; the first item carries none.
std::optional<TSubListRef> TLocEditor::KeyListChoice(int index) const {
  QVariant ref = cbKeyList->itemData(index);
  if (!ref.isValid()) return std::nullopt;
  return ref.value<TSubListRef>();
}

void TLocEditor::cbKeyListChange(int index) {
  ApplyKeyList(KeyListChoice(index));
}

void TLocEditor::ApplyKeyList(const std::optional<TSubListRef>& list) {
  KeyList = list;
  const tStringList* keys = Find(KeyList);
  const TGridUpdate update(*vleSubList);
  for (int row = 0; row < vleSubList->rowCount(); ++row)
    vleSubList->SetKey(row, RowLabel(keys, row));
}

void TLocEditor::vleStringsValidate(int row, const QString& value) {
  // A copy, since SetItem below overwrites the entry the name is read from.
  const std::string key(StringRows.NameAt(row));
  const std::string text = FromQt(value);
  tKVDLocalisation::CheckStorableValue(key, text);
  tKVDEdit edit;
  edit.AddString(CurrentFileIndex, key, std::string(StringRows.ValueAt(row)), text);
  CommitEdit(History, *Data, QStringLiteral("правка строки «%1»").arg(ToQt(key)), std::move(edit),
             this);
  // Not reached when the commit raises. Without this line the next edit of the row would record an
  // outdated text as its old value, and undoing it would bring that back.
  StringRows.SetItem(row, key + "=" + text);
}

// Replaces the whole list as one step, even for a change to one item. The old items are read from
// the string file, not from the editors, so that undo restores what was stored.
void TLocEditor::CommitSubList(const QString& step, std::vector<std::string> items) {
  const tStringList* shown = Find(CurrentSubList);
  if (!shown) throw EConvertError("the sub-list shown is no longer in its string file");
  tKVDEdit edit;
  edit.AddSubList(CurrentFileIndex, CurrentSubList->Name, ItemsOf(*shown), std::move(items));
  CommitEdit(History, *Data, step.arg(ToQt(CurrentSubList->Name)), std::move(edit), this);
}

void TLocEditor::vleSubListValidate(int row, const QString& value) {
  const tStringList* shown = Find(CurrentSubList);
  if (!shown) throw EConvertError("the sub-list shown is no longer in its string file");
  std::vector<std::string> items = ItemsOf(*shown);
  // A row past the end of the stored list makes at() raise, and a refused text StorableItem; both
  // happen before anything is committed.
  items.at(static_cast<size_t>(row)) =
      StorableItem(value, RowLabel(Find(KeyList), row), CurrentSubList->Name, row);
  CommitSubList(QStringLiteral("правка списка «%1»"), std::move(items));
  // The text box shows the same list with item n in block n, so one line is replaced there;
  // setting the whole text anew would lose the cursor and whatever else was typed.
  QTextBlock line = memoSubList->document()->findBlockByNumber(row);
  if (!line.isValid()) return;
  QTextCursor cursor(line);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(value);
}

void TLocEditor::CommitSubListText() {
  // Open cells are finished first, as their validate handlers may commit and so change the
  // sub-list that is looked up next.
  vleStrings->FinishEdit();
  vleSubList->FinishEdit();
  const tStringList* shown = Find(CurrentSubList);
  if (!shown || pcMain->currentWidget() != tsLists || pcSubList->currentWidget() != tsMemo) return;
  // Take a stored list of a, b and an empty item, and a box holding a and c: its last line is not
  // empty, so an empty one is appended and the list becomes a, c and an empty item.
  QStringList lines = MemoLines(*memoSubList);
  // The text box cannot be told apart from one without a final empty line: a sub-list that ends
  // with an empty item keeps it.
  if (lines.isEmpty() ||
      (!lines.back().isEmpty() && shown->Count() > 0 && shown->Item(shown->Count() - 1).empty()))
    lines.append(QString());
  // The lines are all converted before CommitSubList runs, so one refused line leaves the stored
  // list as it was.
  std::vector<std::string> items;
  for (int i = 0; i < lines.size(); ++i)
    items.push_back(StorableItem(lines[i], RowLabel(Find(KeyList), i), CurrentSubList->Name, i));
  CommitSubList(QStringLiteral("правка текста списка «%1»"), std::move(items));
  // The number of items may have changed, so both editors and the offered key lists are built
  // anew.
  ShowSubList(CurrentSubList);
}

// Only the text page in front is committed, so only its text can be pending.
bool TLocEditor::HasPendingEdits() {
  const tStringList* shown = Find(CurrentSubList);
  // Both sides use paragraph separators, as toRawText does. The typed text is not converted, so
  // one that would be refused counts as pending too.
  return shown && pcMain->currentWidget() == tsLists && pcSubList->currentWidget() == tsMemo &&
         memoSubList->document()->toRawText() !=
             MemoText(*shown).replace(u'\n', QChar::ParagraphSeparator);
}

// Writes the stored items over the typed text; when the list is gone from its file, the editors
// are emptied instead.
void TLocEditor::RevertSubListText() {
  if (!CurrentSubList) return;
  if (const tStringList* items = Find(CurrentSubList))
    memoSubList->setPlainText(MemoText(*items));
  else
    ShowSubList(std::nullopt);
}

bool TLocEditor::ShowEdit(const tKVDEdit& edit, bool select) {
  if (!Data) return false;
  bool touched = false;
  for (int f = 0; f < Data->StringFileCount(); ++f) touched = touched || edit.TouchesStringFile(f);
  if (!touched) return false;
  if (select) {
    // SelectEntry refills the page on its way, so this branch needs no refill of its own.
    SelectChange(edit);
  } else if (edit.TouchesStringFile(CurrentFileIndex)) {
    // A file replaced whole may have new sub-lists; otherwise only texts changed.
    const std::optional<TSubListRef> shown = CurrentSubList;
    FillStrings();
    if (!edit.StringFiles().empty()) FillSubLists();
    // The choice was copied because FillSubLists clears CurrentSubList. Selecting it by name loads
    // its present items into the editors; Find leaves out a list that the replaced file no longer
    // has.
    if (shown && Find(shown)) SelectSubList(shown->Name);
  }
  return true;
}

// Shows one entry, the first of the first kind present: strings, then sub-lists, then whole files,
// for which just the tab is chosen.
void TLocEditor::SelectChange(const tKVDEdit& edit) {
  if (!edit.Strings().empty())
    SelectEntry(edit.Strings().front().File, edit.Strings().front().Key, {});
  else if (!edit.SubLists().empty())
    SelectEntry(edit.SubLists().front().File, {}, edit.SubLists().front().Name);
  else if (!edit.StringFiles().empty())
    SelectEntry(edit.StringFiles().front().File, {}, {});
}

bool TLocEditor::ShowsPlace(const tDataPlace& place) const {
  return Data && place.StringFile >= 0 && place.StringFile < Data->StringFileCount();
}

bool TLocEditor::ShowPlace(const tDataPlace& place) {
  if (!ShowsPlace(place)) return false;
  // A name that has a sub-list selects that; any other is taken as the key of a string.
  const bool subList = Data->StringFile(place.StringFile).SubListNamed(place.Name) != nullptr;
  SelectEntry(place.StringFile, subList ? std::string() : place.Name,
              subList ? place.Name : std::string());
  if (subList && place.Item >= 0) {
    pcSubList->setCurrentWidget(vleSubList->parentWidget());
    if (place.Item < vleSubList->rowCount()) vleSubList->setCurrentCell(place.Item, 1);
    vleSubList->setFocus();
  }
  return true;
}

void TLocEditor::SelectEntry(int file, const std::string& string, const std::string& subList) {
  {
    // ShowStringFile below does the refill: the signal would cause a second one, and none comes
    // when the tab is current already.
    const QSignalBlocker quiet(tcMain);
    tcMain->setCurrentIndex(file);
  }
  ShowStringFile(file);
  if (!string.empty()) SelectString(string);
  if (!subList.empty()) SelectSubList(subList);
}

void TLocEditor::SelectString(const std::string& key) {
  for (int row = 0; row < StringRows.Count(); ++row)
    if (StringRows.NameAt(row) == key) {
      pcMain->setCurrentWidget(tsStrings);
      vleStrings->setCurrentCell(row, 1);
      return;
    }
}

void TLocEditor::SelectSubList(const std::string& name) {
  for (int i = 0; i < lvLists->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvLists->topLevelItem(i);
    if (item->data(0, RefRole).value<TSubListRef>().Name != name) continue;
    pcMain->setCurrentWidget(tsLists);
    // Making the current item current again emits no signal, so its list is shown directly; for
    // another item lvListsChange does it.
    if (lvLists->currentItem() == item)
      ShowSubList(item->data(0, RefRole).value<TSubListRef>());
    else
      lvLists->setCurrentItem(item);
    return;
  }
}

} // namespace vorkant
