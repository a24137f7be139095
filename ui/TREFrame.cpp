/*
 * Builds, fills and reads back the controls that edit one table row. A control's tag says what it
 * edits: 0 nothing, n column n-1, a negative number a grid of the columns without a control of
 * their own, and larger codes an entry of a column's value list. The order of use is SetTable and
 * SetFieldList, AddTaggedControl for the controls, BindData to set them up, SetRow to show a row,
 * and StoreControls to write the edits into that same row. Tags count columns from 1, but grid
 * rows of whole columns carry the column from 0.
 */
#include "TREFrame.h"

#include "CheckListBox.h"
#include "Errors.h"
#include "KVDFields.h"
#include "KVDNumbers.h"
#include "KVDStruc.h"
#include "QtText.h"
#include "TextHelpers.h"
#include "TypedValues.h"
#include "UnitColumns.h"
#include "ValueListEditor.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

namespace vorkant {
namespace {

constexpr char TagProperty[] = "tag";

// Column (from 0) and item (from 0) of an item code.
int ColumnOf(int itemCode) {
  // Undoes the code built in AddItemRow: column 2, item 4 is 3 * ItemCodeBase + 5, which gives
  // back 3 - 1 = 2 here and 5 - 1 = 4 in ItemOf. This holds while item + 1 stays below
  // ItemCodeBase.
  return itemCode / ItemCodeBase - 1;
}

int ItemOf(int itemCode) {
  return itemCode % ItemCodeBase - 1;
}

// A field of the kind a control needs; the tags and the structure description must agree.
template <class T, class F> T& FieldAs(F& field) {
  auto* typed = dynamic_cast<T*>(&field);
  // A tag that points at a column of another kind raises here, before a field is read or written
  // as the wrong type.
  if (!typed) throw EInvalidCast();
  return *typed;
}

[[noreturn]] void RefuseUnlisted() {
  throw EConvertError(FromQt(QStringLiteral("Здесь должна быть строка из списка")));
}

bool IsReal(const tKVDFieldClass& type) {
  // Compares the exact class and not its ancestors, so a new real-valued class has to be added
  // here to get the decimal comma and the right error text.
  return &type == &tKVDFloatField::ClassInfo || &type == &tKVDFloatList::ClassInfo ||
         &type == &tKVDFloatParams::ClassInfo;
}

// A number a field cannot take, in the editor's words: the field and the value.
[[noreturn]] void RefuseNumber(const QString& caption, const QString& value, bool real) {
  throw EConvertError(FromQt(
      QStringLiteral("Поле «%1»: «%2» — не %3")
          .arg(caption, value, real ? QStringLiteral("число") : QStringLiteral("целое число"))));
}

// The ordinal a typed text stands for in a row with a pick list. An empty text is the first
// entry, as an empty cell is each type's 0; a text that names no entry is refused rather than
// stored as some other value.
int ListedOrdinal(const ValueListEditor& grid, int row, const std::string& text) {
  if (text.empty()) return 0;
  std::optional<int> ordinal = grid.PickOrdinal(row, ToQt(text));
  if (!ordinal) RefuseUnlisted();
  return *ordinal;
}

QTabWidget* TabsOfPage(QWidget& control) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page's tab control is its
  // grandparent. Null for a control that is not itself a page.
  auto* stack = qobject_cast<QStackedWidget*>(control.parentWidget());
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  return tabs && tabs->indexOf(&control) >= 0 ? tabs : nullptr;
}

void HideForGood(QWidget& control) {
  control.setVisible(false);
  control.setEnabled(false);
  // Hiding the page alone would leave its tab in the tab bar. Binding again does not bring the
  // control back, as SetupControl never shows one.
  if (QTabWidget* tabs = TabsOfPage(control)) tabs->setTabVisible(tabs->indexOf(&control), false);
}

} // namespace

int ControlTag(const QWidget& control) {
  // A widget that was never tagged has no such property and reads as 0, which the editor takes as
  // bound to nothing.
  return control.property(TagProperty).toInt();
}

void SetControlTag(QWidget& control, int tag) {
  control.setProperty(TagProperty, tag);
}

TTableRowEditor::TTableRowEditor(QWidget* parent) : QWidget(parent) {}

void TTableRowEditor::SetTable(const tKVDTable& table) {
  // The address is kept, not a copy, so the table must outlive its use here; the same goes for the
  // field list.
  EditedTable = &table;
}

void TTableRowEditor::SetFieldList(const tStringList& fieldList) {
  FieldList = &fieldList;
}

void TTableRowEditor::AddTaggedControl(QWidget& control, int tag) {
  SetControlTag(control, tag);
  // Held as QPointer, which turns null when the widget is deleted; that is why the loops over
  // Tagged test each entry.
  Tagged.emplace_back(&control);
}

QWidget* TTableRowEditor::FindTaggedComponent(int tag) const {
  // If two controls share a tag, the one added first is found.
  for (const QPointer<QWidget>& control : Tagged)
    if (control && ControlTag(*control) == tag) return control;
  return nullptr;
}

namespace {

// Every tab sheet that holds the control becomes the current one of its tab control.
void RevealInTabs(QWidget& control) {
  // Walks from the control up to the window, so with nested tab controls both the inner and the
  // outer page are brought to the front.
  for (QWidget* shown = &control; shown; shown = shown->parentWidget()) {
    QWidget* stack = shown->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    if (tabs && tabs->indexOf(shown) >= 0) tabs->setCurrentWidget(shown);
  }
}

// The grid's row of a whole column; -1 when it has none.
int ColumnRow(const ValueListEditor& grid, int column) {
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.Code(row) == column) return row;
  return -1;
}

} // namespace

bool TTableRowEditor::FocusColumn(int column) {
  for (const QPointer<QWidget>& control : Tagged) {
    if (!control) continue;
    auto* grid = qobject_cast<ValueListEditor*>(control.data());
    const int row = grid ? ColumnRow(*grid, column) : -1;
    // A grid is matched by its row for the whole column, any other control by its tag: column 5 is
    // row code 5 in a grid but tag 6 on a check list.
    if (grid ? row < 0 : ControlTag(*control) != column + 1) continue;
    RevealInTabs(*control);
    // Cell 1 of a grid row is the value, cell 0 the caption.
    if (grid) grid->setCurrentCell(row, 1);
    control->setFocus();
    return true;
  }
  return false;
}

std::string TTableRowEditor::StringOf(int file, std::string_view key) const {
  // A data set with fewer string files gives an empty text, which FillItems takes as "no such
  // key".
  return file < Data().StringFileCount() ? Data().StringFile(file).ValueOf(key) : std::string();
}

const tStringList& TTableRowEditor::NamedList(int column) const {
  // Stands in for a column without a value list, so callers can count and loop without a null
  // test.
  static const tStringList None;
  const tStringList* list = Table().Column(column).ValueList;
  return list ? *list : None;
}

// ---- binding -------------------------------------------------------------------------------

void TTableRowEditor::BindData(tKVDStructureData& dataSet) {
  // Comes before the controls are set up, as their captions and items are read from this data set.
  DataSet = &dataSet;
  for (const QPointer<QWidget>& control : Tagged)
    if (control) SetupControl(*control);
}

void TTableRowEditor::Detach() {
  // Check lists get their items from a source that reads the data set at some later moment, so
  // they are the controls dealt with here; grids had their rows filled at binding.
  for (const QPointer<QWidget>& control : Tagged)
    if (auto* list = qobject_cast<CheckListBox*>(control.data())) list->SetItems({});
}

void TTableRowEditor::SetupControl(QWidget& control) {
  const int tag = ControlTag(control);
  if (tag == 0) return;
  // The table may have fewer columns than the form has controls: with 40 columns, tag 41 is
  // hidden. Item codes are not compared with the column count, and negative tags pass.
  if (tag < ItemCodeBase && tag > Table().ColumnCount()) return HideForGood(control);
  // A tagged tab sheet gets its caption from the data and holds no value, so ShowControl and
  // StoreControl pass it by.
  if (QTabWidget* tabs = TabsOfPage(control))
    tabs->setTabText(tabs->indexOf(&control), FieldCaption(tag));
  else if (auto* list = qobject_cast<CheckListBox*>(&control))
    SetupCheckList(*list, tag);
  else if (auto* grid = qobject_cast<ValueListEditor*>(&control))
    SetupValueList(*grid, tag);
}

QString TTableRowEditor::FieldCaption(int code) const {
  // Codes below ItemCodeBase count columns from 1, so code 1 is the field list's entry 0. Larger
  // ones name an entry of the column's value list.
  if (code < ItemCodeBase) return ToQt(FieldList->NameAt(code - 1));
  return ToQt(EntryDisplayText(NamedList(ColumnOf(code)), ItemOf(code)));
}

void TTableRowEditor::FillItems(TOrdinalItems& target, int code) const {
  if (code >= ItemCodeBase) {
    // An entry without a nested list adds no items.
    if (const tStringList* nested = NamedList(ColumnOf(code)).ListAt(ItemOf(code)))
      for (int i = 0; i < nested->Count(); ++i)
        target.append({ToQt(EntryDisplayText(*nested, i)), i});
    return;
  }
  const tStringList& list = NamedList(code - 1);
  if (list.Count() == 0) return;
  const std::string first(EntryDisplayText(list, 0));
  // An empty first entry marks a list that has no display texts of its own; its entries are shown
  // as units.
  if (first.empty()) return FillUnitItems(target, code);
  // A list whose first entry is a unit key rather than a region or faction shows unit names.
  const bool unitKeys = StringOf(LocRegionStrings, first).empty() &&
                        StringOf(LocFactionStrings, first).empty() &&
                        !StringOf(LocUnitNames, first).empty();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string text(EntryDisplayText(list, i));
    // The ordinal is the position in the value list whatever text is shown, so translated names do
    // not alter what is stored.
    target.append({ToQt(unitKeys ? StringOf(LocUnitNames, text) : text), i});
  }
}

void TTableRowEditor::FillUnitItems(TOrdinalItems& target, int columnCode) const {
  const tStringList& names = NamedList(columnCode - 1);
  // Stops at the shorter of the two lists, so an entry beyond the data set's units is not offered.
  const int count = std::min(Data().List(ListUnitNames).Count(), names.Count());
  for (int i = 0; i < count; ++i) {
    const std::string name(names.NameAt(i));
    // The key in parentheses keeps units with the same name apart.
    target.append({ToQt(UnitText(Data(), name, tUnitText::Plural) + " (" + name + ")"), i});
  }
}

// Filled once the list is first shown or read: a list of every unit costs as much as the rest of
// the page.
void TTableRowEditor::SetupCheckList(CheckListBox& list, int tag) {
  // The source keeps the tag and this editor, not the items, and asks for the data set when it
  // runs.
  list.SetItemSource([this, tag] {
    TOrdinalItems items;
    FillItems(items, tag);
    return items;
  });
}

void TTableRowEditor::SetupValueList(ValueListEditor& grid, int tag) {
  TGridUpdate update(grid);
  // Binding happens after every load; without this the rows would be added a second time.
  grid.ClearRows();
  if (tag < 0) {
    AddUnboundColumnRows(grid);
    // A negative tag also names a column: -5 is column 4, and if that holds parameters, its items
    // follow the whole columns as rows of their own. The column must exist in the table even when
    // it has no parameters.
    if (IsParameterClass(Table().Column(-tag - 1).FieldClass)) AddListRows(grid, -tag);
  } else {
    AddListRows(grid, tag);
  }
  // Comes last because it goes through the finished rows and sets up each by its code.
  SetupRowEditing(grid);
}

void TTableRowEditor::AddListRows(ValueListEditor& grid, int tag) {
  for (int k = 0; k < NamedList(tag - 1).Count(); ++k) AddItemRow(grid, tag - 1, k);
}

void TTableRowEditor::AddColumnRow(ValueListEditor& grid, int column) {
  // The caption is looked up by the code from 1, while the row keeps the column from 0: column 7
  // asks for caption 8 and is stored as 7.
  grid.AddRow(FieldCaption(column + 1), QString(), column);
}

void TTableRowEditor::AddItemRow(ValueListEditor& grid, int column, int item) {
  const int code = (column + 1) * ItemCodeBase + item + 1;
  grid.AddRow(FieldCaption(code), QString(), code);
}

void TTableRowEditor::AddUnboundColumnRows(ValueListEditor& grid) {
  // n is a tag, so a column with a control of its own gets no row here and is edited in one place.
  // All controls must therefore be added before binding.
  for (int n = 1; n <= Table().ColumnCount(); ++n)
    if (!FindTaggedComponent(n)) AddColumnRow(grid, n - 1);
}

void TTableRowEditor::SetupRowEditing(ValueListEditor& grid) {
  for (int row = 0; row < grid.rowCount(); ++row) {
    const int code = grid.Code(row);
    if (code < ItemCodeBase) {
      const tKVDFieldClass* type = Table().Column(code).FieldClass;
      // Compares exact classes: a column of any kind not named here, a list or a set for example,
      // is shown but cannot be typed over.
      if (type == &tKVDEnumField::ClassInfo) {
        TOrdinalItems items;
        FillItems(items, code + 1);
        grid.SetPickList(row, items);
      } else if (type == &tKVDIntField::ClassInfo) {
        grid.SetEditMask(row, IntegerMask);
      } else if (type == &tKVDFloatField::ClassInfo) {
        grid.SetDecimalCommaTaken(row);
      } else {
        grid.SetReadOnly(row, true);
      }
    } else if (NamedList(ColumnOf(code)).ListAt(ItemOf(code))) {
      TOrdinalItems items;
      FillItems(items, code);
      grid.SetPickList(row, items);
    } else {
      const tKVDFieldClass& type = *Table().Column(ColumnOf(code)).FieldClass;
      if (&type == &tKVDIntParams::ClassInfo)
        grid.SetEditMask(row, IntegerMask);
      else if (IsReal(type))
        grid.SetDecimalCommaTaken(row);
    }
  }
}

// ---- showing -------------------------------------------------------------------------------

void TTableRowEditor::SetRow(tKVDTableRow& row) {
  // The row is edited in place through this pointer, so it has to stay alive until another is set.
  WorkingRow = &row;
  ShowControls();
}

bool TTableRowEditor::IsBound(int tag) const {
  // A row may have fewer fields than a tag asks for: with 40 fields, tag 41 is neither shown nor
  // stored. Negative tags and item codes pass, as they do not name a field by position.
  return tag != 0 && !(tag >= 1 && tag < ItemCodeBase && tag > Row().FieldCount());
}

void TTableRowEditor::ShowControls() {
  for (const QPointer<QWidget>& control : Tagged)
    if (control) ShowControl(*control);
}

void TTableRowEditor::ShowControl(QWidget& control) {
  const int tag = ControlTag(control);
  if (!IsBound(tag)) return;
  if (auto* list = qobject_cast<CheckListBox*>(&control))
    ShowCheckList(*list, tag);
  else if (auto* grid = qobject_cast<ValueListEditor*>(&control))
    ShowValueList(*grid);
}

void TTableRowEditor::ShowCheckList(CheckListBox& list, int tag) {
  const tKVDEnumItems& members = FieldAs<const tKVDEnumSet>(Row().Field(tag - 1)).Members();
  std::vector<int> ordinals;
  for (size_t k = 0; k < members.size(); ++k)
    if (members.test(k)) ordinals.push_back(static_cast<int>(k));
  list.SetCheckedOrdinals(std::move(ordinals));
}

void TTableRowEditor::ShowValueList(ValueListEditor& grid) {
  TGridUpdate update(grid);
  // A row without a value to show keeps the text it has.
  for (int row = 0; row < grid.rowCount(); ++row)
    if (std::optional<QString> value = ShownValue(grid, row)) grid.SetValue(row, *value);
}

std::optional<QString> TTableRowEditor::ShownValue(const ValueListEditor& grid, int row) const {
  const int code = grid.Code(row);
  if (code < ItemCodeBase) {
    const tKVDField& field = Row().Field(code);
    const std::string& text = field.GetText();
    // An enumeration shows its pick-list entry; a value without one shows its own text.
    if (field.Is(tKVDEnumField::ClassInfo) && !text.empty())
      return grid.PickText(row, field.IntValue()).value_or(ToQt(text));
    return ToQt(text);
  }
  const tKVDField& field = Row().Field(ColumnOf(code));
  const int item = ItemOf(code);
  // Reals are tried before integers, so a field that passed for both would keep its fraction.
  if (const auto* reals = dynamic_cast<const tKVDFloatList*>(&field))
    return ToQt(reals->RealItemText(item));
  if (const auto* integers = dynamic_cast<const tKVDIntList*>(&field)) {
    const std::int32_t n = integers->GetItem(item);
    const tStringList* entries = field.ValueList();
    const tStringList* names = entries && item < entries->Count() ? entries->ListAt(item) : nullptr;
    // A number outside the item's names is shown as it is: 7 with five names appears as "7".
    if (names && n >= 0 && n < names->Count()) return ToQt(EntryDisplayText(*names, n));
    return ToQt(IntToStr(n));
  }
  return std::nullopt;
}

// ---- storing -------------------------------------------------------------------------------

void TTableRowEditor::StoreControls() {
  // A refused value raises out of this loop, so the controls before it are already stored in the
  // row and those after it are not.
  for (const QPointer<QWidget>& control : Tagged)
    if (control) StoreControl(*control);
}

void TTableRowEditor::StoreControl(QWidget& control) {
  const int tag = ControlTag(control);
  if (!IsBound(tag)) return;
  if (auto* list = qobject_cast<CheckListBox*>(&control))
    StoreCheckList(*list, tag);
  else if (auto* grid = qobject_cast<ValueListEditor*>(&control))
    StoreValueList(*grid);
}

void TTableRowEditor::StoreCheckList(CheckListBox& list, int tag) {
  auto& set = FieldAs<tKVDEnumSet>(Row().Field(tag - 1));
  tKVDEnumItems members;
  for (int ordinal : list.CheckedOrdinals())
    if (ordinal >= 0 && ordinal < static_cast<int>(members.size()))
      members.set(static_cast<size_t>(ordinal));
  // Setting equal members would still write the set anew, in its own spelling.
  if (members != set.Members()) set.SetMembers(members);
}

void TTableRowEditor::StoreValueList(ValueListEditor& grid) {
  grid.FinishEdit();
  // Only what the user typed: a shown text stored back would rewrite cells nobody changed (and
  // cut read-only texts at their first "=").
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.IsModified(row)) StoreValueRow(grid, row);
}

void TTableRowEditor::StoreValueRow(ValueListEditor& grid, int row) {
  // The value ends at a further "=".
  const std::string text(DelimitedField(FromQt(grid.Value(row)), 1, '='));
  const int code = grid.Code(row);
  if (code >= ItemCodeBase) {
    tKVDField& field = Row().Field(ColumnOf(code));
    // Items are set one at a time, so the other items of the same field are not given a value
    // here.
    if (auto* reals = dynamic_cast<tKVDFloatList*>(&field))
      reals->SetRealItem(ItemOf(code), StrToFloat(text));
    else
      FieldAs<tKVDIntList>(field).SetItem(
          ItemOf(code), grid.HasPickList(row) ? ListedOrdinal(grid, row, text) : StrToInt(text));
    return;
  }
  tKVDField& field = Row().Field(code);
  try {
    // An empty text skips the pick list and goes to SetText: through ListedOrdinal it would be
    // stored as ordinal 0 and the cell would no longer be empty.
    if (!text.empty() && field.Is(tKVDEnumField::ClassInfo) && grid.HasPickList(row))
      field.SetIntValue(ListedOrdinal(grid, row, text));
    else
      field.SetText(text);
  } catch (EKVDTableError& e) {
    // The field does not know its place in the table, so the column and the table are added here
    // for the message the page builds, and the same exception goes on.
    e.SetColumnIndex(code);
    e.SetSourceTable(&Table());
    throw;
  }
}

// ---- validation ----------------------------------------------------------------------------

void TTableRowEditor::ValidateValue(ValueListEditor& sender, int row, const QString& key,
                                    const QString& value) const {
  // Tests a typed value without storing it: it returns quietly if the column's type takes the
  // value and raises EConvertError with a text for the user if not.
  const int code = sender.Code(row);
  const std::string text = FromQt(value);
  // Refused before the type is looked at, so this applies to every kind of column.
  if (text == UnchangedMarker)
    throw EConvertError(FromQt(QStringLiteral("Поле «%1»: «№» отдельно — знак «без изменений» "
                                              "в патчах, патч не сможет передать такое значение")
                                   .arg(key)));
  const bool item = code >= ItemCodeBase;
  const tKVDFieldClass& type = *Table().Column(item ? ColumnOf(code) : code).FieldClass;
  // Stays empty for a row without a pick list. With one, the test asks the same PickOrdinal that
  // ListedOrdinal uses when storing, so both agree on which texts are listed.
  tOfferedChoice isOffered;
  if (sender.HasPickList(row))
    isOffered = [&](std::string_view typed) {
      return sender.PickOrdinal(row, ToQt(typed)).has_value();
    };
  try {
    CheckTypedValue(type, item ? tTypedPart::Item : tTypedPart::Field, text, isOffered);
  } catch (const EUnlistedValue&) {
    // A text missing from the list gets its own message; any other failed conversion is reported
    // as not a number, or not a whole number for a type that is not real.
    RefuseUnlisted();
  } catch (const EConvertError&) {
    RefuseNumber(key, value, IsReal(type));
  }
}

} // namespace vorkant
