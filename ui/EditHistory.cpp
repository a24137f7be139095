#include "EditHistory.h"

#include <QUndoCommand>

namespace vorkant {

class TEditorPage;

class TEditHistory::TStep : public QUndoCommand {
public:
  TStep(TEditHistory& owner, const QString& text, tKVDEdit edit)
      : QUndoCommand(text), Owner(owner), Edit(std::move(edit)) {}

  void redo() override {
    // The history made the change before it pushed the step.
    if (std::exchange(FirstRedo, false)) return;
    Edit.Redo(*Owner.Data);
    emit Owner.Replayed(Edit);
  }
  void undo() override {
    Edit.Undo(*Owner.Data);
    emit Owner.Replayed(Edit);
  }

private:
  TEditHistory& Owner;
  const tKVDEdit Edit;
  bool FirstRedo = true;
};

TEditHistory::TEditHistory(QObject* parent) : QObject(parent) {}

void TEditHistory::Bind(tKVDStructureData* data) {
  Data = data;
  Clear();
}

void TEditHistory::Clear() {
  Steps.clear();
}

void TEditHistory::Commit(const QString& text, tKVDEdit edit, const TEditorPage* origin) {
  if (edit.Empty() || !Data) return;
  emit AboutToCommit();
  try {
    edit.Redo(*Data);
  } catch (...) {
    TakeBack(edit);
    throw;
  }
  Steps.push(new TStep(*this, text, edit));
  emit Committed(edit, origin);
}

void TEditHistory::Record(const QString& text, tKVDEdit edit) {
  if (!edit.Empty()) Steps.push(new TStep(*this, text, std::move(edit)));
}

// The failure that stopped the change is the one to report; taking back what it did not reach
// may fail too, and must not hide it.
void TEditHistory::TakeBack(const tKVDEdit& edit) {
  try {
    edit.Undo(*Data);
  } catch (const std::exception&) {
  }
}

void CommitEdit(TEditHistory* history, tKVDStructureData& data, const QString& text, tKVDEdit edit,
                const TEditorPage* origin) {
  if (history)
    history->Commit(text, std::move(edit), origin);
  else
    edit.Redo(data);
}

} // namespace vorkant
