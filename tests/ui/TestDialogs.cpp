#include "TestDialogs.h"

namespace vorkant {

void TTestDialogs::ShowMessage(const QString& text) {
  Messages << text;
}

void TTestDialogs::ShowInformation(const QString& text) {
  Messages << text;
  Notices << text;
}

TAnswer TTestDialogs::AskYesNoCancel(const QString& text, const QString& caption) {
  Messages << text;
  Captions << caption;
  if (Answers.empty()) return TAnswer::Cancel;
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::optional<QString> TTestDialogs::Take(std::deque<QString>& queue) {
  if (queue.empty()) return std::nullopt;
  QString next = queue.front();
  queue.pop_front();
  if (next.isNull()) return std::nullopt;
  return next;
}

std::optional<QString> TTestDialogs::OpenFile(const QString& title, const QString&,
                                              const QString&) {
  Titles << title;
  return Take(Files);
}

std::optional<QString> TTestDialogs::SaveFile(const QString& title, const QString&,
                                              const QString&) {
  Titles << title;
  return Take(Files);
}

std::optional<QString> TTestDialogs::ChooseFolder(const QString& title, const QString&) {
  Titles << title;
  return Take(Folders);
}

} // namespace vorkant
