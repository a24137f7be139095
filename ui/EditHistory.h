#pragma once
// The history of committed edits: every change the user accepts is one step on a QUndoStack,
// which holds the texts before and after it and can take it back byte for byte.

#include "KVDEdits.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace vorkant {

class TEditorPage;

class TEditHistory : public QObject {
  Q_OBJECT

public:
  explicit TEditHistory(QObject* parent = nullptr);

  // The data set the steps change; the history is emptied.
  void Bind(tKVDStructureData* data);
  // Makes the edit and keeps it as one step named text; an empty edit makes no step. A change
  // that fails part-way raises, and the changes made before it are taken back.
  void Commit(const QString& text, tKVDEdit edit, const TEditorPage* origin = nullptr);
  // Keeps as one step named text an edit that the data set has made already.
  void Record(const QString& text, tKVDEdit edit);
  // Empties the history: the steps belong to data that was replaced.
  void Clear();

  QUndoStack& Stack() { return Steps; }
  const QUndoStack& Stack() const { return Steps; }

signals:
  // Before a step is first made: the data is still as it was.
  void AboutToCommit();
  // After a step was first made by the page origin (none: by the window itself); that page
  // shows the change already.
  void Committed(const tKVDEdit& edit, const TEditorPage* origin);
  // After a step was undone or redone.
  void Replayed(const tKVDEdit& edit);

private:
  class TStep;
  tKVDStructureData* Data = nullptr;
  QUndoStack Steps;

  void TakeBack(const tKVDEdit& edit);
};

// Commits through the history when there is one; a frame on its own changes the data at once.
void CommitEdit(TEditHistory* history, tKVDStructureData& data, const QString& text, tKVDEdit edit,
                const TEditorPage* origin);

} // namespace vorkant
