#pragma once
// Typing into value-list grids the way a user does: open a cell, type, leave it; and clicking
// the boxes of check lists.

#include "CheckListBox.h"
#include "ValueListEditor.h"

#include <QString>
#include <QWidget>

class QLineEdit;

namespace vorkant {

// Any text, Cyrillic and characters beyond 16 bits included: one key event per character into
// the focused widget.
void TypeText(QWidget& target, const QString& text);

// Replaces the whole text of a line edit, typing it.
void Retype(QLineEdit& edit, const QString& text);

// The row whose key is the caption; fails the test when there is none.
int RowOfKey(const ValueListEditor& grid, const QString& key);
// The row that carries the code; fails the test when there is none.
int RowOfCode(const ValueListEditor& grid, int code);

// Starts editing the value cell of the row, unless it is being edited, and returns its editor
// (nullptr for a read-only row).
QWidget* OpenCell(ValueListEditor& grid, int row);

// Opens the cell, selects its whole text, types the replacement and presses Enter; returns once
// the grid has taken the text.
void EnterValue(ValueListEditor& grid, int row, const QString& text);

// Checks or unchecks item index of the list as a click on its box does: the view sets the new
// state in the list's model, which tells the list of the click.
void ClickCheck(CheckListBox& list, int index, bool checked);

} // namespace vorkant
