#pragma once
// Every question and message the editor puts to the user goes through this interface, so tests
// answer them without a person.

#include <QString>

class QDialog;
#include <exception>
#include <functional>
#include <optional>

namespace vorkant {

enum class TAnswer { Yes, No, Cancel };

class TDialogs {
public:
  virtual ~TDialogs() = default;
  // A message box with one OK button and the application title, for a failure or a refusal: it
  // carries the error icon.
  virtual void ShowMessage(const QString& text) = 0;
  // The same for a notice that reports no failure, with the information icon.
  virtual void ShowInformation(const QString& text) = 0;
  // A question with the buttons Yes, No and Cancel under its own caption.
  virtual TAnswer AskYesNoCancel(const QString& text, const QString& caption) = 0;
  // Each returns nothing when the user cancels. filter is in Qt's form ("Name (*.ext)").
  virtual std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                          const QString& defaultSuffix) = 0;
  virtual std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                          const QString& defaultSuffix) = 0;
  // The initial folder is used only when it exists; the result has no trailing separator.
  virtual std::optional<QString> ChooseFolder(const QString& title,
                                              const QString& initialFolder) = 0;
  // A window that shows what an action would do, run until the user accepts or cancels it;
  // true when accepted.
  virtual bool AskToAccept(QDialog& preview) = 0;
};

// The dialogs in use: the toolkit's own unless a test installed others.
TDialogs& Dialogs();
void SetDialogs(TDialogs* dialogs);

// Runs an action or event handler so that no exception crosses the event loop: a failure is
// shown with its own text (converted from Windows-1251).
void RunGuarded(const std::function<void()>& handler);

// The text of a failure as the user reads it.
QString FailureText(const std::exception& failure);

// The toolkit's own texts (buttons "Да", "Нет", "Отмена", the file dialogs) in Russian, as the
// editor's are; false when the translations are not installed.
bool LoadToolkitTranslations();

} // namespace vorkant
