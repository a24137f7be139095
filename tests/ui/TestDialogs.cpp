#include "TestDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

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

bool TTestDialogs::AskToAccept(QDialog& preview) {
  if (!Fillers.empty()) {
    Fillers.front()(preview);
    Fillers.pop_front();
  }
  QStringList lines;
  if (const auto* list = preview.findChild<QTreeWidget*>()) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList texts;
      for (int column = 0; column < list->columnCount(); ++column)
        texts << list->topLevelItem(i)->text(column);
      lines << texts.join(QStringLiteral(" | "));
    }
  }
  Previews.push_back(lines);
  const auto* note = preview.findChild<QLabel*>(QStringLiteral("lblNote"));
  PreviewNotes << (note ? note->text() : QString());
  if (Acceptances.empty()) return true;
  const bool accepted = Acceptances.front();
  Acceptances.pop_front();
  return accepted;
}

} // namespace vorkant
