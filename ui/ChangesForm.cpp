/*
 * Shows a list of changes as lines of a tree that can be sorted and filtered, and either reports
 * the line the user activates or asks whether to apply the changes. ShowChanges keeps the changes
 * in Listed and builds one item per change, each carrying its index in Listed. That index, not the
 * line's position, leads ItemActivated back to the change, so sorting cannot mix them up.
 * Filtering only hides items and leaves Listed whole.
 */
#include "ChangesForm.h"

#include "QtText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vorkant {
namespace {

constexpr int ChangeRole = Qt::UserRole;
// The number of captions bounds the loops over columns, and ItemOf must supply its texts in this
// same order.
const QStringList Captions = {QStringLiteral("Страница"), QStringLiteral("Строка"),
                              QStringLiteral("Поле"), QStringLiteral("Базовое значение"),
                              QStringLiteral("Текущее значение")};

// What the column of a change is called: a cell's caption, a sub-list item's position.
QString FieldText(const tDataChange& change) {
  switch (change.Kind) {
  case tChangeKind::Cell:
    return ToQt(change.Caption);
  case tChangeKind::SubListItem:
    return QStringLiteral("Элемент %1").arg(change.Index);
  // A string change has no column to name, so its field stays empty.
  case tChangeKind::String:
    break;
  }
  return QString();
}

QString PageText(const TListedChange& listed) {
  // Data that no page shows is listed under its file name.
  return listed.Page.isEmpty() ? ToQt(listed.Change.File) : listed.Page;
}

// The item is made without a parent; the caller must hand it to a tree, which then owns it.
QTreeWidgetItem* ItemOf(const TListedChange& listed, int index) {
  const tDataChange& change = listed.Change;
  auto* item = new QTreeWidgetItem(
      QStringList{PageText(listed), ToQt(change.Place), FieldText(change),
                  change.New ? QStringLiteral("(нет)") : ToQt(change.Before), ToQt(change.After)});
  item->setData(0, ChangeRole, index);
  if (listed.OverwritesEdit) {
    const QString hint = QStringLiteral("Патч заменит несохранённое изменение");
    // Colour and tooltip belong to single columns, so each one is set for the whole line to stand
    // out.
    for (int column = 0; column < Captions.size(); ++column) {
      item->setForeground(column, Qt::darkRed);
      item->setToolTip(column, hint);
    }
  }
  return item;
}

} // namespace

TfmChanges::TfmChanges(QWidget* parent, TMode mode) : QDialog(parent), Mode(mode) {
  setObjectName("fmChanges");
  setWindowTitle(mode == TMode::View ? QStringLiteral("Изменения относительно базовых данных")
                                     : QStringLiteral("Изменения, которые внесёт патч"));
  resize(900, 500);
  auto* layout = new QVBoxLayout(this);
  lblNote = new QLabel(this);
  lblNote->setObjectName("lblNote");
  lblNote->setWordWrap(true);
  layout->addWidget(lblNote);
  edFilter = new QLineEdit(this);
  edFilter->setObjectName("edFilter");
  edFilter->setPlaceholderText(QStringLiteral("Фильтр"));
  edFilter->setClearButtonEnabled(true);
  layout->addWidget(edFilter);
  lvChanges = new QTreeWidget(this);
  lvChanges->setObjectName("lvChanges");
  lvChanges->setRootIsDecorated(false);
  lvChanges->setHeaderLabels(Captions);
  lvChanges->setSortingEnabled(true);
  lvChanges->sortByColumn(-1, Qt::AscendingOrder); // the order of the changes until a click
  lvChanges->header()->setStretchLastSection(true);
  layout->addWidget(lvChanges);
  auto* buttons = new QDialogButtonBox(this);
  if (mode == TMode::View) {
    // The Close button has the reject role, so its click arrives as rejected.
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(lvChanges, &QTreeWidget::itemActivated, this, &TfmChanges::ItemActivated);
  } else {
    buttons->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  layout->addWidget(buttons);
  connect(edFilter, &QLineEdit::textChanged, this, &TfmChanges::ApplyFilter);
}

void TfmChanges::ShowChanges(std::vector<TListedChange> changes, const QString& note) {
  Listed = std::move(changes);
  lblNote->setText(note);
  lblNote->setVisible(!note.isEmpty());
  // With sorting on, items would be put in order as they are added; switching it back on sorts the
  // finished list once by the column chosen.
  lvChanges->setSortingEnabled(false);
  lvChanges->clear();
  QList<QTreeWidgetItem*> items;
  for (size_t i = 0; i < Listed.size(); ++i) items.append(ItemOf(Listed[i], static_cast<int>(i)));
  lvChanges->addTopLevelItems(items);
  lvChanges->setSortingEnabled(true);
  // The last column is left out because it stretches over the remaining width: of five columns, 0
  // to 3 are fitted.
  for (int column = 0; column + 1 < Captions.size(); ++column)
    lvChanges->resizeColumnToContents(column);
  // New items start visible, so a filter still standing in the field has to be applied to them.
  ApplyFilter();
}

// A line shows when any of its texts holds the filter, letter case ignored.
void TfmChanges::ApplyFilter() {
  const QString filter = edFilter->text();
  for (int i = 0; i < lvChanges->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvChanges->topLevelItem(i);
    // An empty filter shows every line; otherwise the search stops at the first column that
    // matches. "элемент 3" keeps both "Элемент 3" and "Элемент 30".
    bool shown = filter.isEmpty();
    for (int column = 0; !shown && column < Captions.size(); ++column)
      shown = item->text(column).contains(filter, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
}

void TfmChanges::ItemActivated(QTreeWidgetItem* item) {
  if (Mode != TMode::View || !item) return;
  // The signal passes a reference into Listed, so a directly connected receiver must copy what it
  // needs before it calls ShowChanges, which replaces the list.
  emit PlaceChosen(Listed.at(static_cast<size_t>(item->data(0, ChangeRole).toInt())).Change);
}

} // namespace vorkant
