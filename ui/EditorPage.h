#pragma once
// What every page of the main window offers it: the window walks its pages in order and never
// calls a page by its own names.

#include <string>

class QString;

namespace vorkant {

// A place of the data set to show: a row of a table (Table, the row's Name, a Column or -1) or
// an entry of a string file (StringFile, the string's key or the sub-list's Name, an Item of the
// sub-list or -1).
struct tDataPlace {
  int Table = -1;
  int StringFile = -1;
  std::string Name;
  int Column = -1;
  int Item = -1;
};

class TEditHistory;
class tKVDEdit;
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
  // Brings the place into view, the control of its column focused; false when the page does not
  // show it.
  virtual bool ShowPlace(const tDataPlace& place) = 0;
  // Whether the page shows the data of the place at all.
  virtual bool ShowsPlace(const tDataPlace& place) const = 0;

  // The history that takes the page's committed edits; none changes the data at once.
  void SetHistory(TEditHistory* history) { History = history; }

protected:
  TEditHistory* History = nullptr;
};

} // namespace vorkant
