/*
 * Puts messages, questions and file choices to the user through Qt's standard dialogs and turns
 * exceptions into texts for the user. Callers reach the dialogs through Dialogs(), which returns
 * the object given to SetDialogs or else the built-in one. RunGuarded joins the two halves: it
 * runs a handler, has FailureText word what was thrown and shows that through Dialogs(), so an
 * installed replacement receives failures too. LoadToolkitTranslations stands apart and loads the
 * texts of Qt's own dialogs.
 */
#include "Dialogs.h"

#include "Errors.h"
#include "QtText.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace vorkant {
namespace {

class TQtDialogs : public TDialogs {
public:
  void ShowMessage(const QString& text) override {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
  }

  void ShowInformation(const QString& text) override {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), text);
  }

  bool AskToAccept(QDialog& preview) override { return preview.exec() == QDialog::Accepted; }

  // Escape or closing the box counts as Cancel, since the box has a Cancel button.
  TAnswer AskYesNoCancel(const QString& text, const QString& caption) override {
    auto answer = QMessageBox::question(QApplication::activeWindow(), caption, text,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes  ? TAnswer::Yes
           : answer == QMessageBox::No ? TAnswer::No
                                       : TAnswer::Cancel;
  }

  std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override {
    return RunFileDialog(title, filter, defaultSuffix, QFileDialog::AcceptOpen);
  }

  std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override {
    return RunFileDialog(title, filter, defaultSuffix, QFileDialog::AcceptSave);
  }

  std::optional<QString> ChooseFolder(const QString& title, const QString& initialFolder) override {
    // A folder that is gone is replaced by an empty path, which leaves the starting folder to Qt.
    QString start = QDir(initialFolder).exists() ? initialFolder : QString();
    QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
    // Qt returns an empty string on cancel. Below, /data// is cut to /data, while the size check
    // keeps a lone / from becoming empty.
    if (folder.isEmpty()) return std::nullopt;
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
    return folder;
  }

private:
  static std::optional<QString> RunFileDialog(const QString& title, const QString& filter,
                                              const QString& defaultSuffix,
                                              QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Opening demands a file that exists; saving keeps the default mode, which accepts a new name.
    if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  }
};

// Not owned: whoever installs an object must keep it alive until another, or null, is installed.
TDialogs* Installed = nullptr;

} // namespace

TDialogs& Dialogs() {
  static TQtDialogs toolkit;
  return Installed ? *Installed : toolkit;
}

// Null brings the toolkit's dialogs back.
void SetDialogs(TDialogs* dialogs) {
  Installed = dialogs;
}

namespace {

// The system's reasons a user meets most, in the editor's language; others stay as they are.
QString ReasonForUser(const std::string& reason) {
  // Entries are matched by equality, so one that is the beginning of another needs no special
  // place in the order.
  static const std::pair<const char*, const char16_t*> words[] = {
      {"No such file or directory", u"файл или папка не найдены"},
      {"No such file", u"файл не найден"},
      {"Permission denied", u"нет прав доступа"},
      {"Is a directory", u"на месте файла папка"},
      {"Not a directory", u"на месте папки файл"},
      {"No space left on device", u"на диске нет места"},
      {"Read-only file system", u"диск доступен только для чтения"},
      {"Input/output error", u"ошибка ввода-вывода"},
      {"the file is read-only", u"файл только для чтения"},
  };
  for (const auto& [system, russian] : words)
    if (reason == system) return QString::fromUtf16(russian);
  return ToQt(reason);
}

} // namespace

// A refused character is shown as it was typed; a file that cannot be read or written is named by
// its path, with the reason in words.
QString FailureText(const std::exception& failure) {
  // The special types are tried before the general what(): an EInOutError for /d/a.txt with the
  // reason "Permission denied" reads "/d/a.txt: нет прав доступа".
  if (const auto* refused = dynamic_cast<const EUnwritableCharacter*>(&failure))
    return refused->UserText();
  if (const auto* io = dynamic_cast<const EInOutError*>(&failure))
    return QStringLiteral("%1: %2").arg(QString::fromStdString(io->Path().string()),
                                        ReasonForUser(io->Reason()));
  return ToQt(failure.what());
}

bool LoadToolkitTranslations() {
  // The application owns the translator, because installTranslator does not take ownership and the
  // object must live as long as its texts are used.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  // A translator that did not load is deleted here rather than kept by the application until it
  // ends.
  delete translator;
  return false;
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Dialogs().ShowMessage(FailureText(e));
  }
}

} // namespace vorkant
