/*
 * Builds the pages that edit one unit row and ties its three on-screen texts to the string files.
 * The constructor lays out grids and check lists under numeric tags; a later bind chooses the unit
 * table, and the tag then decides which rows or items a control gets. ShowControls must run before
 * the texts are compared, because AddNameChanges and RefreshNames detect user changes by comparing
 * the line edits with ShownNames. The texts bypass the row: they are recorded in a tKVDEdit under
 * keys built from the unit's column 0.
 */
#include "UnitEditFrame.h"

#include "CheckListBox.h"
#include "KVDEdits.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "ValueListEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <vector>

namespace vorkant {
namespace {

// A tag is one more than its column number, so 44 stands for column 43, as the lookup in FillItems
// shows.
constexpr int RetrainingTag = 44;

// A row of a group grid: a whole column, or one item of the unit parameters.
struct TGroupRow {
  bool IsParameter;
  int Number;
};

constexpr TGroupRow Column(int n) {
  return {false, n};
}

constexpr TGroupRow Parameter(int k) {
  return {true, k};
}

// Group g is the grid tagged g * 65536.
const std::vector<TGroupRow> GroupRows[] = {
    {Column(0), Column(1), Column(25), Column(47), Column(46), Column(8), Column(22),
     Parameter(21)},
    {Column(7), Column(20), Parameter(15), Parameter(16), Parameter(17), Parameter(18), Column(34),
     Column(40), Column(37), Column(39), Column(38), Column(41), Column(42), Parameter(3),
     Parameter(20)},
    {Parameter(5), Parameter(6), Parameter(7), Parameter(8), Parameter(9), Parameter(10),
     Parameter(11)},
    {Column(5), Parameter(19), Column(18), Column(35), Parameter(4)},
    {Column(2), Column(3), Column(4), Column(9), Column(49)},
    {Column(36), Column(48), Parameter(0), Parameter(1), Parameter(2), Parameter(12),
     Parameter(13)},
};
constexpr int GroupCount = static_cast<int>(std::size(GroupRows));

// Groups count from 1, so that no group has tag 0. Group 3 becomes 3 * 65536 = 196608; AddListRows
// divides it back to 3 with remainder 0 and reads GroupRows[2].
constexpr int GroupTag(int group) {
  return group * ItemCodeBase;
}

// Both enums convert to the bool parameters of AddGrid and AddCheckList, so that the calls say
// what the flag means.
enum TValidation : bool { Unvalidated = false, Validated = true };
enum TOrder : bool { Unsorted = false, Sorted = true };

// The tab widget takes ownership of the sheet, so the returned reference lives as long as the page
// does.
QWidget& AddSheet(QTabWidget& pages, const QString& caption) {
  auto* sheet = new QWidget;
  pages.addTab(sheet, caption);
  return *sheet;
}

void FillSheet(QWidget& sheet, QWidget* control) {
  auto* layout = new QVBoxLayout(&sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(control);
}

} // namespace

TUnitEditor::TUnitEditor(QWidget* parent)
    : TTableRowEditor(parent), edSingular(new QLineEdit), edPlural(new QLineEdit),
      edDesc(new QLineEdit), pcMain(new QTabWidget) {
  edSingular->setObjectName("edSingular");
  edPlural->setObjectName("edPlural");
  edDesc->setObjectName("edDesc");
  pcMain->setObjectName("pcMain");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CreateHeader());
  layout->addWidget(pcMain, 1);

  QTabWidget& combat = AddNestedPages(QStringLiteral("Боевые параметры"));
  AddGrid(AddSheet(combat, QStringLiteral("Основное")), GroupTag(1), Validated);
  AddGrid(AddSheet(combat, QStringLiteral("Сила")), GroupTag(2), Validated);
  AddGrid(AddSheet(combat, QStringLiteral("Подвижность")), GroupTag(3), Validated);
  AddGrid(AddSheet(combat, QStringLiteral("Морально-волевые")), GroupTag(4), Validated);
  AddCheckList(AddTaggedSheet(combat, RetrainingTag), RetrainingTag, Sorted);
  // Sheet and grid share the tag: the sheet's ties its caption and visibility to the column, the
  // grid's chooses the rows.
  AddGrid(AddTaggedSheet(combat, 34), 34, Validated);

  QTabWidget& production = AddNestedPages(QStringLiteral("Параметры производства"));
  AddGrid(AddSheet(production, QStringLiteral("Основное")), GroupTag(5), Validated);
  AddCheckList(AddTaggedSheet(production, 17), 17, Unsorted);
  for (int tag : {29, 33, 20, 28, 12, 13, 30})
    AddCheckList(AddTaggedSheet(production, tag), tag, Sorted);

  // Without the handler, ValueListEditor still applies its own text check to what is typed here;
  // only ValidateValue is left out.
  AddGrid(AddSheet(*pcMain, QStringLiteral("Параметры отображения")), GroupTag(6), Unvalidated);

  QTabWidget& ai = AddNestedPages(QStringLiteral("Параметры ИИ"));
  AddGrid(AddTaggedSheet(ai, 15), 15, Unvalidated);
  AddCheckList(AddTaggedSheet(ai, 18), 18, Sorted);

  QTabWidget& battle = AddNestedPages(QStringLiteral("Параметры отдельного боя"));
  for (int tag : {51, 52}) AddCheckList(AddTaggedSheet(battle, tag), tag, Sorted);

  QTabWidget& religion = AddNestedPages(QStringLiteral("Религиозность и восстания"));
  for (int tag : {11, 45, 46}) AddGrid(AddTaggedSheet(religion, tag), tag, Unvalidated);
}

// The plural field has no label of its own; its caption appears only in messages, through
// NameEdits.
QWidget* TUnitEditor::CreateHeader() {
  auto* header = new QWidget;
  auto* layout = new QGridLayout(header);
  layout->addWidget(new QLabel(QStringLiteral("Экранное название юнита")), 0, 0);
  layout->addWidget(edSingular, 0, 1);
  layout->addWidget(edPlural, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Описание юнита")), 2, 0);
  layout->addWidget(edDesc, 2, 1);
  return header;
}

QTabWidget& TUnitEditor::AddNestedPages(const QString& caption) {
  auto* pages = new QTabWidget;
  pages->setTabPosition(QTabWidget::South);
  FillSheet(AddSheet(*pcMain, caption), pages);
  return *pages;
}

QWidget& TUnitEditor::AddTaggedSheet(QTabWidget& pages, int tag) {
  QWidget& sheet = AddSheet(pages, QString());
  AddTaggedControl(sheet, tag);
  return sheet;
}

// The handler runs before the grid stores a typed text, so an exception from ValidateValue leaves
// the cell with its former value.
void TUnitEditor::AddGrid(QWidget& sheet, int tag, bool validated) {
  auto* grid = new ValueListEditor;
  FillSheet(sheet, grid);
  AddTaggedControl(*grid, tag);
  if (validated)
    grid->SetValidateHandler(
        [this](ValueListEditor& sender, int row, const QString& key, const QString& value) {
          ValidateValue(sender, row, key, value);
        });
}

void TUnitEditor::AddCheckList(QWidget& sheet, int tag, bool sorted) {
  auto* list = new CheckListBox;
  list->SetSorted(sorted);
  list->SetColumns(2);
  FillSheet(sheet, list);
  AddTaggedControl(*list, tag);
}

// Table and field list come first, so that the base binding works with those of the new data set.
void TUnitEditor::BindData(tKVDStructureData& dataSet) {
  SetTable(dataSet.Table(TableUnits));
  SetFieldList(dataSet.List(ListUnitFields));
  TTableRowEditor::BindData(dataSet);
}

void TUnitEditor::AddListRows(ValueListEditor& grid, int tag) {
  const int group = tag / ItemCodeBase;
  // Tag 34 leaves a remainder and goes to the base class as a plain column; 131072 gives group 2
  // and passes. The range test also keeps the index into GroupRows valid.
  if (tag % ItemCodeBase != 0 || group < 1 || group > GroupCount)
    return TTableRowEditor::AddListRows(grid, tag);
  for (TGroupRow row : GroupRows[group - 1]) {
    if (row.IsParameter)
      AddItemRow(grid, ColumnParameters, row.Number);
    else
      AddColumnRow(grid, row.Number);
  }
}

void TUnitEditor::FillItems(TOrdinalItems& target, int code) const {
  TTableRowEditor::FillItems(target, code);
  if (code != RetrainingTag) return;
  // Only troops can be retrained into. The unit names are sorted: an item's row is the one its
  // name entry carries, not the one at its ordinal.
  const tKVDTable& units = Table();
  const tStringList* names = units.Column(RetrainingTag - 1).ValueList;
  // An item with ordinal 5 whose name entry carries 12 stays only if row 12 is a troop. With no
  // name list, or a number outside the table, the item is removed, so Row is never asked for a
  // missing row.
  target.removeIf([&](const TOrdinalItem& item) {
    const int row = names ? names->IntegerAt(item.Ordinal) : -1;
    return row < 0 || row >= units.RowCount() || !IsTroop(units.Row(row));
  });
}

// The order here is also the index into ShownNames, so both must change together.
std::array<TUnitEditor::TNameEdit, 3> TUnitEditor::NameEdits() const {
  return {{{tUnitText::Singular, edSingular, u"Экранное название юнита"},
           {tUnitText::Plural, edPlural, u"Экранное название юнита во множественном числе"},
           {tUnitText::Description, edDesc, u"Описание юнита"}}};
}

// Read from the row at each call: once column 0 changes, the texts are looked up and recorded
// under the new name.
std::string TUnitEditor::UnitKey() const {
  return Row().Field(0).GetText();
}

void TUnitEditor::ShowControls() {
  TTableRowEditor::ShowControls();
  const auto names = NameEdits();
  for (size_t i = 0; i < names.size(); ++i) {
    // A missing text shows as an empty field. Remembering the same string that is put in the field
    // makes an untouched field compare equal later.
    ShownNames[i] = ToQt(StoredName(names[i]).value_or(std::string()));
    names[i].Edit->setText(ShownNames[i]);
  }
}

// Yields none in three cases: the data set has too few string files, the key is absent, or the
// entry holds a sublist instead of a plain text. An empty stored text is still a value, distinct
// from none.
std::optional<std::string> TUnitEditor::StoredName(const TNameEdit& name) const {
  const int fileIndex = UnitTextFile(name.Text);
  if (fileIndex >= Data().StringFileCount()) return std::nullopt;
  const tKVDLocalisation& file = Data().StringFile(fileIndex);
  const int entry = file.Entries().IndexOfName(UnitTextKey(UnitKey(), name.Text));
  if (entry < 0 || file.SubListAt(entry)) return std::nullopt;
  return std::string(file.Entries().ValueAt(entry));
}

void TUnitEditor::AddNameChanges(tKVDEdit& edit) const {
  const auto names = NameEdits();
  // Every typed text is checked before any is added: a refusal adds none.
  std::array<std::optional<std::string>, 3> typed;
  for (size_t i = 0; i < names.size(); ++i) {
    const QString text = names[i].Edit->text();
    if (text == ShownNames[i]) continue;
    CheckGameText(text, QString::fromUtf16(names[i].Caption));
    typed[i] = FromQt(text);
    tKVDLocalisation::CheckStorableValue(UnitTextKey(UnitKey(), names[i].Text), *typed[i]);
  }
  // A field the user emptied holds an empty string, not none, so it is recorded too. The old text
  // passed along is the one stored now, which may differ from the one last shown.
  for (size_t i = 0; i < names.size(); ++i)
    if (typed[i])
      edit.AddString(UnitTextFile(names[i].Text), UnitTextKey(UnitKey(), names[i].Text),
                     StoredName(names[i]), *typed[i]);
}

void TUnitEditor::RefreshNames() {
  const auto names = NameEdits();
  for (size_t i = 0; i < names.size(); ++i) {
    const QString stored = ToQt(StoredName(names[i]).value_or(std::string()));
    // The comparison needs the old ShownNames, so that is updated afterwards. Shown "A", typed
    // "B", file now "C": the field keeps "B" and "C" becomes the reference, so "B" still counts as
    // a change. If the file now holds "B", nothing is left to record.
    if (names[i].Edit->text() == ShownNames[i]) names[i].Edit->setText(stored);
    ShownNames[i] = stored;
  }
}

} // namespace vorkant
