// The editor's entry point: the application, the main window, the message loop.
#include "Dialogs.h"
#include "MainForm.h"
#include "WindowState.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorkant"));
  vorkant::LoadToolkitTranslations();
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  vorkant::TfmMain window(QApplication::applicationDirPath().toStdString(), arguments);
  // Centred unless the layout of the last run is restored.
  if (QScreen* screen = QApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
  window.SetWindowStateFile(vorkant::DefaultWindowStateFile());
  if (!window.FormCreate()) return 1;
  window.show();
  return QApplication::exec();
}
