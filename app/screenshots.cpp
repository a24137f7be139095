// Makes the README's pictures: the editor on the demo data, one picture per page.
// Usage: vorkant-screenshots OUTPUT_FOLDER [settings-base-name]
#include "Dialogs.h"
#include "MainForm.h"
#include "UTEFrame.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <iostream>

namespace {

// Nobody answers questions here: messages go to the terminal, questions are cancelled.
class TUnattendedDialogs : public vorkant::TDialogs {
public:
  void ShowMessage(const QString& text) override { std::cerr << text.toStdString() << '\n'; }
  void ShowInformation(const QString& text) override { ShowMessage(text); }
  vorkant::TAnswer AskYesNoCancel(const QString&, const QString&) override {
    return vorkant::TAnswer::Cancel;
  }
  std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<QString> ChooseFolder(const QString&, const QString&) override { return {}; }
  bool AskToAccept(QDialog&) override { return false; }
};

// The units page after an accepted edit, with the editing menu open on the step it would undo.
// The edit is undone afterwards, so that no recovery patch is left for the next start.
bool SaveEditingPicture(vorkant::TfmMain& window, const QDir& output) {
  window.Pages()->setCurrentIndex(0);
  auto* plural = window.uteMain->findChild<QLineEdit*>(QStringLiteral("edPlural"));
  plural->setText(QStringLiteral("Ополчение севера"));
  window.actPost->trigger();
  auto* menu = window.findChild<QMenu*>(QStringLiteral("mnEdit"));
  menu->popup(
      window.mapToGlobal(window.menuBar()->actionGeometry(menu->menuAction()).bottomLeft()));
  QApplication::processEvents();
  QImage picture = window.grab().toImage();
  QPainter painter(&picture);
  painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
  painter.end();
  menu->hide();
  window.actUndo->trigger();
  const QString file = output.filePath(QStringLiteral("editing.png"));
  std::cout << file.toStdString() << '\n';
  return picture.save(file);
}

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorkant"));
  QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) {
    std::cerr << "usage: vorkant-screenshots OUTPUT_FOLDER [settings-base-name]\n";
    return 2;
  }
  QDir output(arguments[1]);
  output.mkpath(QStringLiteral("."));
  TUnattendedDialogs dialogs;
  vorkant::SetDialogs(&dialogs);
  vorkant::TfmMain window(QApplication::applicationDirPath().toStdString(), arguments.mid(2, 1));
  if (!window.FormCreate()) return 1;
  window.show();
  const char* names[] = {"units", "projectiles", "strings"};
  for (int page = 0; page < window.Pages()->count(); ++page) {
    window.Pages()->setCurrentIndex(page);
    QApplication::processEvents();
    QString file = output.filePath(QString::fromLatin1(names[page]) + QStringLiteral(".png"));
    if (!window.grab().save(file)) return 1;
    std::cout << file.toStdString() << '\n';
  }
  return SaveEditingPicture(window, output) ? 0 : 1;
}
