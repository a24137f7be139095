#pragma once
// What every page of the main window offers it: the window walks its pages in order and never
// calls a page by its own names.

class QString;

namespace vorkant {

class TEditHistory;
class tKVDEdit;
struct tDataChange;
class tKVDStructureData;

class TEditorPage {
public:
  virtual ~TEditorPage() = default;

  // After every load: binds the page to the data set and rebuilds what it shows.
  virtual void BindData(tKVDStructureData& dataSet) = 0;
  // Before every save and patch operation, and by the accept action: the pending edits become a
  // committed step. A value that does not convert raises, and nothing is committed.
  virtual void CommitPending() = 0;
  // Before every load, and by the cancel action: the pending edits are dropped.
  virtual void DropPending() = 0;
  // Before the data set goes away: the page lets go of it and shows nothing of it any more.
  virtual void Detach() = 0;
  // Whether CommitPending would commit anything; a value that would be refused counts too.
  virtual bool HasPendingEdits() = 0;
  // After a step was made, undone or redone: the page shows again what the edit changed of its
  // data, keeping its own pending edits; with select, it brings the first change into view.
  // True when the edit changed data the page shows.
  virtual bool ShowEdit(const tKVDEdit& edit, bool select) = 0;
  // Whether the page shows the data of a change's place (a cell, a string, a sub-list item).
  virtual bool ShowsPlace(const tDataChange& place) const = 0;
  // Shows such a place with its control selected, asking first, as a click would, when that
  // leaves a row with edits.
  virtual void ShowPlace(const tDataChange& place) = 0;

  // The history that takes the page's committed edits; none changes the data at once.
  void SetHistory(TEditHistory* history) { History = history; }

protected:
  TEditHistory* History = nullptr;
};

} // namespace vorkant
