#pragma once
// A stand-in for the dialogs: records every message and answers from queues the test fills.

#include "Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace vorkant {

class TTestDialogs : public TDialogs {
public:
  TTestDialogs() { SetDialogs(this); }
  ~TTestDialogs() override { SetDialogs(nullptr); }

  QStringList Messages;        // every text shown or asked, in order
  QStringList Notices;         // those of them shown as information rather than as a failure
  std::deque<TAnswer> Answers; // for AskYesNoCancel; empty answers Cancel
  QStringList Captions;        // captions of the questions, in order
  // Paths for OpenFile and SaveFile, and for ChooseFolder; a null QString or an empty queue
  // stands for the user cancelling.
  std::deque<QString> Files;
  std::deque<QString> Folders;
  QStringList Titles; // titles of the file and folder dialogs
  // For AskToAccept; an empty queue stands for the user accepting, as the window's default
  // button does. Each window asked is kept as the lines of its list, texts joined by " | ".
  std::deque<bool> Acceptances;
  // Each window asked is first handed to the next of these, as a user fills it in.
  std::deque<std::function<void(QDialog&)>> Fillers;
  std::vector<QStringList> Previews;
  QStringList PreviewNotes; // the text above each window's list ("lblNote")

  void ShowMessage(const QString& text) override;
  void ShowInformation(const QString& text) override;
  TAnswer AskYesNoCancel(const QString& text, const QString& caption) override;
  std::optional<QString> OpenFile(const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override;
  std::optional<QString> SaveFile(const QString& title, const QString& filter,
                                  const QString& defaultSuffix) override;
  std::optional<QString> ChooseFolder(const QString& title, const QString& initialFolder) override;
  bool AskToAccept(QDialog& preview) override;

private:
  static std::optional<QString> Take(std::deque<QString>& queue);
};

} // namespace vorkant
