/*
 * Writes a window's geometry, toolbar and dock layout, current pages, splitters and header columns
 * to an ini file and applies them again. Saving and restoring walk the same kinds of child control
 * and build each key from the control's path, so the key prefixes and the path rule must stay the
 * same on both sides. Restoring reaches only controls that already exist, so the window has to be
 * built first.
 */
#include "WindowState.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>

namespace vorkant {
namespace {

// A control's name, or for an unnamed one its class and its place among siblings of that class.
QString StepName(const QObject& control) {
  if (!control.objectName().isEmpty()) return control.objectName();
  int place = 0;
  if (const QObject* parent = control.parent())
    for (const QObject* sibling : parent->children()) {
      if (sibling == &control) break;
      // Named siblings count too, but only of exactly the same class, since a subclass has its own
      // meta-object. The second QSplitter under a parent, if unnamed, becomes "QSplitter-1";
      // inserting another before it shifts that number and orphans its saved entry.
      if (sibling->metaObject() == control.metaObject()) ++place;
    }
  return QStringLiteral("%1-%2").arg(QLatin1String(control.metaObject()->className())).arg(place);
}

QString ControlPath(const QObject& control, const QWidget& window) {
  QStringList steps;
  // The window itself adds no step, so renaming it keeps the saved keys valid.
  for (const QObject* at = &control; at && at != &window; at = at->parent())
    steps.prepend(StepName(*at));
  return steps.join('.');
}

// Tab bars of tab widgets are kept through their tab widget.
bool IsOwnTabBar(const QTabBar& bar) {
  return !qobject_cast<const QTabWidget*>(bar.parent());
}

template <class T, class Each> void ForEachControl(const QWidget& window, Each each) {
  // The list of controls is taken before the first call, so the callback must not delete any of
  // them.
  for (T* control : window.findChildren<T*>()) each(*control, ControlPath(*control, window));
}

void RestoreCurrentIndex(const QSettings& state, const QString& key, int count,
                         const std::function<void(int)>& set) {
  bool read = false;
  const int index = state.value(key).toInt(&read);
  // A missing or non-numeric entry leaves read false. With 3 pages, a saved 3 is skipped, as is
  // the -1 saved from an empty tab widget.
  if (read && index >= 0 && index < count) set(index);
}

} // namespace

QString DefaultWindowStateFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/window-state.ini");
}

void SaveWindowState(const QWidget& window, const QString& file) {
  QSettings state(file, QSettings::IniFormat);
  // Drops entries of controls that are no longer in the window.
  state.clear();
  state.setValue(QStringLiteral("window/geometry"), window.saveGeometry());
  // Qt matches toolbars and docks in this state by object name, so they need unique ones.
  if (const auto* main = qobject_cast<const QMainWindow*>(&window))
    state.setValue(QStringLiteral("window/bars"), main->saveState());
  ForEachControl<QTabWidget>(window, [&](const QTabWidget& tabs, const QString& path) {
    state.setValue(QStringLiteral("pages/") + path, tabs.currentIndex());
  });
  ForEachControl<QTabBar>(window, [&](const QTabBar& bar, const QString& path) {
    if (IsOwnTabBar(bar)) state.setValue(QStringLiteral("pages/") + path, bar.currentIndex());
  });
  ForEachControl<QSplitter>(window, [&](const QSplitter& splitter, const QString& path) {
    state.setValue(QStringLiteral("splitters/") + path, splitter.saveState());
  });
  ForEachControl<QHeaderView>(window, [&](const QHeaderView& header, const QString& path) {
    state.setValue(QStringLiteral("columns/") + path, header.saveState());
  });
  state.sync();
}

void RestoreWindowState(QWidget& window, const QString& file) {
  const QSettings state(file, QSettings::IniFormat);
  // On a first run there are no keys, and the window keeps its built-in layout.
  if (state.status() != QSettings::NoError || state.allKeys().isEmpty()) return;
  window.restoreGeometry(state.value(QStringLiteral("window/geometry")).toByteArray());
  if (auto* main = qobject_cast<QMainWindow*>(&window))
    main->restoreState(state.value(QStringLiteral("window/bars")).toByteArray());
  // Pages first: a page shown anew may set up its columns.
  ForEachControl<QTabWidget>(window, [&](QTabWidget& tabs, const QString& path) {
    RestoreCurrentIndex(state, QStringLiteral("pages/") + path, tabs.count(),
                        [&](int index) { tabs.setCurrentIndex(index); });
  });
  ForEachControl<QTabBar>(window, [&](QTabBar& bar, const QString& path) {
    if (IsOwnTabBar(bar))
      RestoreCurrentIndex(state, QStringLiteral("pages/") + path, bar.count(),
                          [&](int index) { bar.setCurrentIndex(index); });
  });
  ForEachControl<QSplitter>(window, [&](QSplitter& splitter, const QString& path) {
    splitter.restoreState(state.value(QStringLiteral("splitters/") + path).toByteArray());
  });
  // Headers are searched for only now, so those created while pages were switched are found too.
  ForEachControl<QHeaderView>(window, [&](QHeaderView& header, const QString& path) {
    const QByteArray columns = state.value(QStringLiteral("columns/") + path).toByteArray();
    if (!columns.isEmpty()) header.restoreState(columns);
  });
}

} // namespace vorkant
