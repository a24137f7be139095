#include "ValueListEditor.h"

#include "Dialogs.h"
#include "Errors.h"
#include "QtText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

namespace vorkant {
namespace {

enum : int {
  CodeRole = Qt::UserRole,     // on the key item
  PickListRole,                // on the key item
  MaskRole,                    // on the key item
  DecimalCommaRole,            // on the key item
  ModifiedRole = Qt::UserRole, // on the value item
};

const QAbstractItemView::EditTriggers UserEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// Set on a drop-down once the user picked an entry: picking does not mark its line as modified.
constexpr char PickedProperty[] = "vorkantPicked";
// The text a drop-down opened with. Its completion of a typed entry leaves the line unmodified,
// so a text other than this one counts as typed.
constexpr char OpenedProperty[] = "vorkantOpened";

QLineEdit& LineOf(QWidget& editor) {
  if (auto* combo = qobject_cast<QComboBox*>(&editor)) return *combo->lineEdit();
  return static_cast<QLineEdit&>(editor);
}

struct TEditorText {
  QString Text;
  bool Modified;
};

TEditorText EditorText(QWidget& editor) {
  QLineEdit& line = LineOf(editor);
  const bool retyped = qobject_cast<QComboBox*>(&editor) &&
                       line.text() != editor.property(OpenedProperty).toString();
  return {line.text(), line.isModified() || retyped || editor.property(PickedProperty).toBool()};
}

} // namespace

// Chooses the editor of a row and routes every committed text through the grid's checks.
class TValueListDelegate : public QStyledItemDelegate {
public:
  explicit TValueListDelegate(ValueListEditor& grid) : QStyledItemDelegate(&grid), Grid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    if (Grid.HasPickList(index.row())) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setFrame(false);
      for (const TOrdinalItem& item : Grid.PickList(index.row())) combo->addItem(item.Text);
      connect(combo, &QComboBox::activated, combo,
              [combo] { combo->setProperty(PickedProperty, true); });
      return combo;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setInputMask(Grid.EditMask(index.row()));
    return line;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // On the entry shown (none when it shows no entry): only another one is an activation.
      combo->setCurrentIndex(combo->findText(text));
      combo->setEditText(text);
      combo->setProperty(PickedProperty, false);
      combo->setProperty(OpenedProperty, text);
    } else {
      static_cast<QLineEdit*>(editor)->setText(text);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    TEditorText edit = EditorText(*editor);
    if (!edit.Modified) return;
    try {
      Grid.TakeEdit(index.row(), edit.Text);
    } catch (const std::exception& e) {
      Dialogs().ShowMessage(FailureText(e));
      Grid.EditAgain(index.row(), edit.Text);
    }
  }

private:
  ValueListEditor& Grid;
};

ValueListEditor::ValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
  setItemDelegate(new TValueListDelegate(*this));
  setEditTriggers(UserEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->hide();
  // The titles' divider is what widens the key column.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
  SetTitles(QStringLiteral("Параметр"), QStringLiteral("Значение"));
  setColumnWidth(0, 190); // room for the longer captions on one line
}

int ValueListEditor::AddRow(const QString& key, const QString& value, int code) {
  const int row = rowCount();
  insertRow(row);
  auto* keyItem = new QTableWidgetItem(key);
  keyItem->setFlags(Qt::ItemIsEnabled);
  keyItem->setBackground(palette().button());
  keyItem->setData(CodeRole, code);
  setItem(row, 0, keyItem);
  auto* valueItem = new QTableWidgetItem(value);
  valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  setItem(row, 1, valueItem);
  return row;
}

void ValueListEditor::ClearRows() {
  DropEdit();
  ++Generation;
  setRowCount(0);
}

QTableWidgetItem& ValueListEditor::KeyItem(int row) const {
  return *item(row, 0);
}

QTableWidgetItem& ValueListEditor::ValueItem(int row) const {
  return *item(row, 1);
}

QString ValueListEditor::Key(int row) const {
  return KeyItem(row).text();
}

void ValueListEditor::SetKey(int row, const QString& key) {
  KeyItem(row).setText(key);
}

QString ValueListEditor::Value(int row) const {
  return ValueItem(row).text();
}

void ValueListEditor::SetValue(int row, const QString& value) {
  if (state() == EditingState && currentRow() == row) DropEdit();
  ValueItem(row).setText(value);
  ValueItem(row).setData(ModifiedRole, false);
}

int ValueListEditor::Code(int row) const {
  return KeyItem(row).data(CodeRole).toInt();
}

bool ValueListEditor::IsModified(int row) const {
  return ValueItem(row).data(ModifiedRole).toBool();
}

void ValueListEditor::SetPickList(int row, const TOrdinalItems& items) {
  KeyItem(row).setData(PickListRole, QVariant::fromValue(items));
}

TOrdinalItems ValueListEditor::PickList(int row) const {
  return KeyItem(row).data(PickListRole).value<TOrdinalItems>();
}

bool ValueListEditor::HasPickList(int row) const {
  return KeyItem(row).data(PickListRole).isValid();
}

std::optional<int> ValueListEditor::PickOrdinal(int row, const QString& text) const {
  for (const TOrdinalItem& item : PickList(row))
    if (item.Text.compare(text, Qt::CaseInsensitive) == 0) return item.Ordinal;
  return std::nullopt;
}

std::optional<QString> ValueListEditor::PickText(int row, int ordinal) const {
  for (const TOrdinalItem& item : PickList(row))
    if (item.Ordinal == ordinal) return item.Text;
  return std::nullopt;
}

void ValueListEditor::SetEditMask(int row, const QString& mask) {
  KeyItem(row).setData(MaskRole, mask);
}

void ValueListEditor::SetDecimalCommaTaken(int row) {
  KeyItem(row).setData(DecimalCommaRole, true);
}

QString ValueListEditor::EditMask(int row) const {
  return KeyItem(row).data(MaskRole).toString();
}

void ValueListEditor::SetReadOnly(int row, bool readOnly) {
  QTableWidgetItem& value = ValueItem(row);
  value.setFlags(readOnly ? value.flags() & ~Qt::ItemIsEditable
                          : value.flags() | Qt::ItemIsEditable);
}

bool ValueListEditor::IsReadOnly(int row) const {
  return !(ValueItem(row).flags() & Qt::ItemIsEditable);
}

void ValueListEditor::SetValidateHandler(TValidateHandler handler) {
  Validate = std::move(handler);
}

void ValueListEditor::SetEditingEnabled(bool enabled) {
  if (!enabled) DropEdit();
  setEditTriggers(enabled ? UserEditTriggers : QAbstractItemView::NoEditTriggers);
}

// A refused text never reaches the cell: it keeps the value it had.
void ValueListEditor::TakeEdit(int row, const QString& typed) {
  QString text = typed;
  if (KeyItem(row).data(DecimalCommaRole).toBool()) text.replace(',', '.');
  CheckGameText(text, Key(row));
  if (Validate) Validate(*this, row, Key(row), text);
  ValueItem(row).setText(text);
  ValueItem(row).setData(ModifiedRole, true);
}

void ValueListEditor::EditAgain(int row, const QString& refused) {
  // After the refused editor has closed, unless the cell is being edited again already. The new
  // editor holds the refused text to be mended and counts as modified, so that leaving it
  // unchanged checks the text once more; Escape leaves the cell's value as it was.
  QTimer::singleShot(0, this, [this, row, refused, generation = Generation] {
    if (generation != Generation || row >= rowCount() || indexWidget(model()->index(row, 1)))
      return;
    setCurrentCell(row, 1);
    editItem(&ValueItem(row));
    QWidget* editor = indexWidget(model()->index(row, 1));
    if (!editor) return;
    QLineEdit& line = LineOf(*editor);
    line.setText(refused);
    line.selectAll();
    line.setModified(true);
  });
}

void ValueListEditor::FinishEdit() {
  if (state() != EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  TEditorText edit = EditorText(*editor);
  if (edit.Modified) {
    try {
      TakeEdit(currentRow(), edit.Text);
    } catch (...) {
      LineOf(*editor).setModified(true);
      throw;
    }
  }
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ValueListEditor::DropEdit() {
  if (state() != EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex()))
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ValueListEditor::BeginUpdate() {
  if (UpdateDepth++ > 0) return;
  DropEdit();
  setUpdatesEnabled(false);
}

void ValueListEditor::EndUpdate() {
  if (--UpdateDepth == 0) setUpdatesEnabled(true);
}

void ValueListEditor::SetColumnWidths(int keyWidth, int valueWidth) {
  setColumnWidth(0, keyWidth);
  setColumnWidth(1, valueWidth);
}

void ValueListEditor::SetTitles(const QString& keyTitle, const QString& valueTitle) {
  setHorizontalHeaderLabels({keyTitle, valueTitle});
  horizontalHeader()->show();
}

void ValueListEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  // The key column is fixed: the cursor stays in the value column.
  if (current.isValid() && current.column() == 0) setCurrentIndex(current.siblingAtColumn(1));
}

} // namespace vorkant
