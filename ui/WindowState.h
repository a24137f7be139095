#pragma once
// The layout a user gave the window, kept between runs in a file of its own: size and position,
// splitter positions, column widths and the pages shown. The settings file is not touched: its
// keys belong to the data set's configuration.

#include <QString>

class QWidget;

namespace vorkant {

// Where an installed editor keeps the layout: the user's configuration folder.
QString DefaultWindowStateFile();

// Each control is found again by the path of object names (or class and place among its
// siblings, for unnamed ones) from the window down, so that files of another build that lack a
// control or name another one are read without harm: what does not fit is skipped.
void SaveWindowState(const QWidget& window, const QString& file);
void RestoreWindowState(QWidget& window, const QString& file);

} // namespace vorkant
