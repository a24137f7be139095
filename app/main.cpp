// The editor's entry point: the application, the main window, the message loop.
#include "Dialogs.h"
#include "MainForm.h"
#include "ProgramFolders.h"
#include "WindowState.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWindow>
#include <iostream>
#include <string_view>

namespace {

// With VORKANT_QUIT_WHEN_SHOWN set the program quits once its window is first on screen, so that
// its start can be timed as a whole process (bench/ProcessBench.cpp).
class TQuitWhenShown : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only windows are exposed.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

} // namespace

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "vorkant " << vorkant::ProgramVersion() << '\n';
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorkant"));
  // The menu entry's name and icon for the window too (an installed icon theme has the icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("vorkant"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorkant")));
  vorkant::LoadToolkitTranslations();
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  vorkant::TfmMain window(QApplication::applicationDirPath().toStdString(), arguments);
  // Centred unless the layout of the last run is restored.
  if (QScreen* screen = QApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
  window.SetWindowStateFile(vorkant::DefaultWindowStateFile());
  if (!window.FormCreate()) return 1;
  TQuitWhenShown quitWhenShown;
  if (qEnvironmentVariableIsSet("VORKANT_QUIT_WHEN_SHOWN"))
    application.installEventFilter(&quitWhenShown);
  window.show();
  return QApplication::exec();
}
