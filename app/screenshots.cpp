// Makes the README's pictures: the editor on the demo data, one picture per page, an edit, and
// the troops compared with the standard data after a small patch.
// Usage: vorkant-screenshots OUTPUT_FOLDER [settings-base-name]
#include "CheckListBox.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "UTEFrame.h"
#include "UnitRatings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <iostream>
#include <utility>

namespace {

// Nobody answers questions here: messages go to the terminal, questions are cancelled, a file
// is opened only when one is set, and a preview is accepted only when that is set.
class TUnattendedDialogs : public vorkant::TDialogs {
public:
  std::optional<QString> FileToOpen;
  bool AcceptPreview = false;

  void ShowMessage(const QString& text) override { std::cerr << text.toStdString() << '\n'; }
  void ShowInformation(const QString& text) override { ShowMessage(text); }
  vorkant::TAnswer AskYesNoCancel(const QString&, const QString&) override {
    return vorkant::TAnswer::Cancel;
  }
  std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override {
    return std::exchange(FileToOpen, std::nullopt);
  }
  std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<QString> ChooseFolder(const QString&, const QString&) override { return {}; }
  bool AskToAccept(QDialog&) override { return std::exchange(AcceptPreview, false); }
};

bool SavePicture(QWidget& window, const QDir& output, const char* name) {
  const QString file = output.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  std::cout << file.toStdString() << '\n';
  return window.grab().save(file);
}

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

// The troops after a patch that makes three of them cheaper, compared with the standard data,
// ratings related to numbers and costs, the largest rise first. The patch is undone afterwards.
bool SaveComparisonPicture(vorkant::TfmMain& window, TUnattendedDialogs& dialogs,
                           const QDir& output) {
  QTemporaryDir folder;
  const QString patch = folder.filePath(QStringLiteral("cheaper.kvt"));
  QFile file(patch);
  if (!file.open(QIODevice::WriteOnly) || !file.write("[table_ab_units.txt]\r\n"
                                                      "north_axemen=\xB9\t\xB9\t90\r\n"
                                                      "north_heavy_inf=\xB9\t\xB9\t150\r\n"
                                                      "north_spearmen=\xB9\t\xB9\t50\r\n"))
    return false;
  file.close();
  dialogs.FileToOpen = patch;
  dialogs.AcceptPreview = true;
  window.actApplyPatch->trigger();
  window.Pages()->setCurrentIndex(0);
  auto& options = *window.uteMain->findChild<vorkant::CheckListBox*>(QStringLiteral("clbCalc"));
  for (int option : {vorkant::OptionNumbers, vorkant::OptionTrainingAndUpkeep})
    options.model()->setData(options.ItemIndex(option), Qt::Checked, Qt::CheckStateRole);
  window.uteMain->findChild<QCheckBox*>(QStringLiteral("cbCompare"))->click();
  auto& list = *window.uteMain->findChild<QTreeWidget*>(QStringLiteral("lvUnits"));
  emit list.header()->sectionClicked(7);
  list.scrollToTop();
  QApplication::processEvents();
  const bool saved = SavePicture(window, output, "comparison");
  window.actUndo->trigger();
  return saved;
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
  window.resize(1500, 1000);
  window.show();
  const char* names[] = {"units", "projectiles", "strings"};
  for (int page = 0; page < window.Pages()->count(); ++page) {
    window.Pages()->setCurrentIndex(page);
    QApplication::processEvents();
    if (!SavePicture(window, output, names[page])) return 1;
  }
  return SaveEditingPicture(window, output) && SaveComparisonPicture(window, dialogs, output) ? 0
                                                                                              : 1;
}
