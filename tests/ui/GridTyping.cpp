/*
 * Simulates keyboard input for widget tests. Text goes in as key events sent straight to a
 * receiving widget, and the grid helpers find a row, open its value cell and end the edit with
 * Enter, so the grid's own editing path runs instead of a direct write to the model.
 */
#include "GridTyping.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace vorkant {

void TypeText(QWidget& target, const QString& text) {
  QWidget* receiver = target.focusProxy() ? target.focusProxy() : &target;
  if (auto* combo = qobject_cast<QComboBox*>(&target)) receiver = combo->lineEdit();
  // Going by code point keeps a surrogate pair together in one key event; going by QChar would
  // send a character beyond 16 bits as two halves.
  for (char32_t c : text.toUcs4())
    QTest::sendKeyEvent(QTest::Click, receiver, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                        Qt::NoModifier);
}

void Retype(QLineEdit& edit, const QString& text) {
  edit.setFocus();
  edit.selectAll();
  TypeText(edit, text);
}

int RowOfKey(const ValueListEditor& grid, const QString& key) {
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.Key(row) == key) return row;
  qFatal("no grid row %s", qPrintable(key));
}

int RowOfCode(const ValueListEditor& grid, int code) {
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.Code(row) == code) return row;
  qFatal("no grid row for code %d", code);
}

QWidget* OpenCell(ValueListEditor& grid, int row) {
  // An editor already open is returned as it is, with the text typed so far.
  if (QWidget* open = grid.indexWidget(grid.model()->index(row, 1))) return open;
  grid.setFocus();
  grid.setCurrentCell(row, 1);
  grid.editItem(grid.item(row, 1));
  return grid.indexWidget(grid.model()->index(row, 1));
}

void EnterValue(ValueListEditor& grid, int row, const QString& text) {
  QWidget* editor = OpenCell(grid, row);
  QVERIFY(editor);
  auto* combo = qobject_cast<QComboBox*>(editor);
  QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
  line->selectAll();
  // Delete clears the selection even when the replacement is empty and TypeText sends no key at
  // all.
  QTest::keyClick(line, Qt::Key_Delete);
  TypeText(*editor, text);
  QTest::keyClick(line, Qt::Key_Return);
  // The grid commits an edit ended by Enter one event-loop turn later.
  QCoreApplication::processEvents();
}

void ClickCheck(CheckListBox& list, int index, bool checked) {
  list.model()->setData(list.ItemIndex(index), checked ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
}

} // namespace vorkant
