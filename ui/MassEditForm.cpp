/*
 * Builds a rule from the dialog's fields and shows at once what it would do to the table. Edits to
 * the row choice, the condition or the list of assignments lead to UpdatePreview, which reads the
 * rule from scratch, evaluates it into Result and has ShowResult list the outcome. Result is the
 * state the dialog hands on: its edit decides whether the apply button is enabled, and the caller
 * takes that edit after the dialog is accepted. The data set is held by const reference, so
 * nothing is changed here, and the set must outlive the dialog.
 */
#include "MassEditForm.h"

#include "KVDFields.h"
#include "QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorkant {
namespace {

// The values are the positions of the entries in cbRows, so they must follow the order in which
// CreateRulePanel adds them.
enum TRows : int { RowsAll = 0, RowsListed = 1 };

// Doubles as a marker: ChosenReference compares the element box with this text to tell a whole
// column from a named element.
const QString WholeCell = QStringLiteral("(весь столбец)");

// Whether a column's cells have elements a rule can name: lists, parameters and sets.
bool HasElements(const tKVDColumn& column) {
  return column.FieldClass->InheritsFrom(tKVDIntList::ClassInfo) ||
         column.FieldClass->InheritsFrom(tKVDEnumSet::ClassInfo);
}

// The line is made without a parent; the tree takes ownership when ShowResult adds it.
QTreeWidgetItem* LineOf(const QString& row, const QString& target, const QString& before,
                        const QString& after) {
  return new QTreeWidgetItem(QStringList{row, target, before, after});
}

} // namespace

TfmMassEdit::TfmMassEdit(QWidget* parent, const tKVDStructureData& dataSet, int table,
                         std::vector<int> listed)
    : QDialog(parent), Data(dataSet), Table(table), Listed(std::move(listed)) {
  setObjectName("fmMassEdit");
  setWindowTitle(QStringLiteral("Массовое изменение: %1").arg(ToQt(dataSet.TableFileName(table))));
  resize(900, 600);
  auto* layout = new QVBoxLayout(this);
  // The panel connects its inputs to UpdatePreview, which uses the label, the tree and the button
  // created further down. So nothing in the panel may change an input after its signal is
  // connected and before the constructor has finished.
  layout->addWidget(CreateRulePanel());
  lblState = new QLabel(this);
  lblState->setObjectName("lblState");
  lblState->setWordWrap(true);
  layout->addWidget(lblState);
  lvPreview = new QTreeWidget(this);
  lvPreview->setObjectName("lvPreview");
  lvPreview->setRootIsDecorated(false);
  lvPreview->setHeaderLabels({QStringLiteral("Строка"), QStringLiteral("Поле"),
                              QStringLiteral("Было"), QStringLiteral("Станет")});
  lvPreview->header()->setStretchLastSection(true);
  layout->addWidget(lvPreview, 1);
  auto* buttons = new QDialogButtonBox(this);
  btnApply = buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
  btnApply->setObjectName("btnApply");
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The first run puts the hint into the label and disables the apply button, as there are no
  // assignments yet.
  UpdatePreview();
}

QWidget* TfmMassEdit::CreateRulePanel() {
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  cbRows = new QComboBox(panel);
  cbRows->setObjectName("cbRows");
  // Filled before its signal is connected below: adding the first entry changes the current index,
  // and UpdatePreview must not run this early.
  cbRows->addItems({QStringLiteral("все строки таблицы"),
                    QStringLiteral("строки, показанные в списке (%1)").arg(Listed.size())});
  form->addRow(QStringLiteral("Строки:"), cbRows);
  edCondition = new QLineEdit(panel);
  edCondition->setObjectName("edCondition");
  edCondition->setPlaceholderText(
      QStringLiteral("пусто: все; например [Класс] == 0 && [Культуры:north]"));
  form->addRow(QStringLiteral("Условие:"), edCondition);
  form->addRow(QStringLiteral("Поле:"), CreateColumnPicker());
  edValue = new QLineEdit(panel);
  edValue->setObjectName("edValue");
  edValue->setPlaceholderText(QStringLiteral("например [Стоимость найма]*1.1 или \"текст\""));
  auto* add = new QPushButton(QStringLiteral("Добавить"), panel);
  add->setObjectName("btnAdd");
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(edValue, 1);
  valueRow->addWidget(add);
  form->addRow(QStringLiteral("Новое значение:"), valueRow);
  lbSets = new QListWidget(panel);
  lbSets->setObjectName("lbSets");
  lbSets->setMaximumHeight(90);
  auto* remove = new QPushButton(QStringLiteral("Удалить"), panel);
  remove->setObjectName("btnRemove");
  auto* setsRow = new QHBoxLayout;
  setsRow->addWidget(lbSets, 1);
  setsRow->addWidget(remove, 0, Qt::AlignTop);
  form->addRow(QStringLiteral("Изменения:"), setsRow);

  connect(cbRows, &QComboBox::currentIndexChanged, this, &TfmMassEdit::UpdatePreview);
  connect(edCondition, &QLineEdit::textChanged, this, &TfmMassEdit::UpdatePreview);
  connect(add, &QPushButton::clicked, this, &TfmMassEdit::AddAssignment);
  connect(edValue, &QLineEdit::returnPressed, this, &TfmMassEdit::AddAssignment);
  connect(remove, &QPushButton::clicked, this, [this] {
    // Deleting an item takes it out of its list widget, and deleting null does nothing when no
    // line is current. No signal of the list is connected to the preview, so it is refreshed by
    // hand.
    delete lbSets->currentItem();
    UpdatePreview();
  });
  return panel;
}

QWidget* TfmMassEdit::CreateColumnPicker() {
  auto* picker = new QWidget(this);
  auto* row = new QHBoxLayout(picker);
  row->setContentsMargins(0, 0, 0, 0);
  cbColumn = new QComboBox(picker);
  cbColumn->setObjectName("cbColumn");
  // The column number is kept as the entry's data, which is what FillElements and ChosenReference
  // read; the number in the text is for the user.
  for (int c = 0; c < Data.Table(Table).ColumnCount(); ++c)
    cbColumn->addItem(QStringLiteral("%1 %2").arg(c).arg(ToQt(Data.ColumnCaption(Table, c))), c);
  cbElement = new QComboBox(picker);
  cbElement->setObjectName("cbElement");
  // Editable, so an element can also be typed when the column has no value list to offer names
  // from.
  cbElement->setEditable(true);
  cbElement->setMinimumContentsLength(16);
  auto* insert = new QPushButton(QStringLiteral("В условие"), picker);
  insert->setObjectName("btnInsert");
  insert->setToolTip(QStringLiteral("Вставить ссылку на поле в условие"));
  row->addWidget(cbColumn, 1);
  row->addWidget(cbElement);
  row->addWidget(insert);
  connect(cbColumn, &QComboBox::currentIndexChanged, this, &TfmMassEdit::FillElements);
  // The reference goes in at the cursor and replaces any selected text; the textChanged signal
  // this causes refreshes the preview.
  connect(insert, &QPushButton::clicked, this,
          [this] { edCondition->insert(QLatin1Char('[') + ChosenReference() + QLatin1Char(']')); });
  // The first column became current before the signal was connected, so its elements are filled in
  // by hand.
  FillElements();
  return picker;
}

void TfmMassEdit::FillElements() {
  cbElement->clear();
  cbElement->addItem(WholeCell);
  const tKVDColumn& column = Data.Table(Table).Column(cbColumn->currentData().toInt());
  // For a column without elements the box is locked on the whole-cell entry, so ChosenReference
  // gives the bare caption.
  cbElement->setEnabled(HasElements(column));
  if (!HasElements(column) || !column.ValueList) return;
  for (int i = 0; i < column.ValueList->Count(); ++i)
    cbElement->addItem(ToQt(column.ValueList->NameAt(i)));
}

QString TfmMassEdit::ChosenReference() const {
  const QString caption = ToQt(Data.ColumnCaption(Table, cbColumn->currentData().toInt()));
  const QString element = cbElement->currentText().trimmed();
  // With the column "Культуры" and the element "north" this gives "Культуры:north"; with the
  // whole-cell entry or an empty box, "Культуры". The brackets a condition needs are added by the
  // insert button, since the left side of an assignment goes without them.
  return element.isEmpty() || element == WholeCell ? caption : caption + ':' + element;
}

void TfmMassEdit::AddAssignment() {
  if (edValue->text().trimmed().isEmpty()) return;
  // The line's text is the assignment itself, for example "Стоимость найма = [Стоимость
  // найма]*1.1", and UpdatePreview reads it back from the list. It is not checked here: a line
  // that does not read stays in the list, and its error shows in the label until it is removed.
  lbSets->addItem(ChosenReference() + QStringLiteral(" = ") + edValue->text().trimmed());
  edValue->clear();
  UpdatePreview();
}

void TfmMassEdit::UpdatePreview() {
  // Emptied before anything can raise, so a rule that fails to read leaves no edit of the previous
  // rule to be applied.
  Result = {};
  lvPreview->clear();
  try {
    std::vector<std::string> sets;
    for (int i = 0; i < lbSets->count(); ++i) sets.push_back(FromQt(lbSets->item(i)->text()));
    if (sets.empty()) {
      lblState->setText(
          QStringLiteral("Выберите поле, введите новое значение и нажмите «Добавить»."));
    } else {
      const tMassEditRule rule(Data, Table, FromQt(edCondition->text()), sets);
      // A null pointer stands for all rows of the table, otherwise the evaluation is limited to
      // the listed ones.
      Result = rule.Evaluate(cbRows->currentIndex() == RowsListed ? &Listed : nullptr);
      ShowResult();
    }
  } catch (const std::exception& e) {
    // Reached on each keystroke of a half-typed condition, so the error goes to the label and not
    // to a message box.
    lblState->setText(ToQt(e.what()));
  }
  // Runs on all three paths: without assignments and after an error Result is still empty, and the
  // button is disabled.
  btnApply->setEnabled(!Result.Edit.Empty());
}

void TfmMassEdit::ShowResult() {
  QList<QTreeWidgetItem*> lines;
  // Refusals come before the changes, so they are in sight without scrolling. A refusal without a
  // value shows an empty cell.
  for (const tMassEditRefusal& refusal : Result.Refusals) {
    auto* line =
        LineOf(ToQt(refusal.RowName), ToQt(refusal.Target), ToQt(refusal.Value.value_or("")),
               QStringLiteral("отказ: %1").arg(ToQt(refusal.Reason)));
    for (int column = 0; column < 4; ++column) line->setForeground(column, Qt::darkRed);
    lines.append(line);
  }
  for (const tMassEditChange& change : Result.Changes)
    lines.append(
        LineOf(ToQt(change.RowName), ToQt(change.Target), ToQt(change.Before), ToQt(change.After)));
  lvPreview->addTopLevelItems(lines);
  // The last column is left out because the header stretches it over the remaining width.
  for (int column = 0; column < 3; ++column) lvPreview->resizeColumnToContents(column);
  lblState->setText(
      Result.Refusals.empty()
          ? QStringLiteral("Выбрано строк: %1, изменений: %2")
                .arg(Result.Rows.size())
                .arg(Result.Changes.size())
          : QStringLiteral("Значения, которые поля не принимают: %1. Ничего не будет изменено.")
                .arg(Result.Refusals.size()));
}

} // namespace vorkant
