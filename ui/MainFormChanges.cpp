// The main window's views of changes: the changes of the data against the base data in a window
// of their own, and what a patch would change, shown before it is applied.
#include "ChangesForm.h"
#include "Dialogs.h"
#include "EditorPage.h"
#include "KVDChanges.h"
#include "MainForm.h"
#include "QtText.h"

#include <QTabWidget>
#include <algorithm>

namespace vorkant {
namespace {

// Position and Index change meaning with the kind. A Cell with Position 2 and Index 5 becomes
// Table 2, Column 5, while a SubListItem with the same numbers becomes StringFile 2, Item 5. Any
// other kind sets StringFile alone.
tDataPlace PlaceOf(const tDataChange& change) {
  tDataPlace place;
  place.Name = change.Place;
  if (change.Kind == tChangeKind::Cell) {
    place.Table = change.Position;
    place.Column = change.Index;
  } else {
    place.StringFile = change.Position;
    if (change.Kind == tChangeKind::SubListItem) place.Item = change.Index;
  }
  return place;
}

} // namespace

void TfmMain::actShowChangesExecute() {
  // Typed edits must be committed before the comparison, or the list would lack them.
  PostEditors();
  const tKVDContents base = DataSet->ReadFolderAside(StandardDir);
  // This patch exists only in memory, to tell ListPatchPlaces which places to list; no file is
  // written.
  tIniProfile patch(tIniProfile::tInMemory{});
  tPatchWarnings uncarried;
  DataSet->MakePatch(base, patch, &uncarried);
  const std::vector<tDataChange> changes = ListPatchPlaces(
      *DataSet, tDataView::Of(base), tDataView::Of(*DataSet), patch, tListedPlaces::Changed);
  // Connecting inside this branch keeps one connection for the reused window; a second would
  // handle each PlaceChosen twice.
  if (!fmChanges) {
    fmChanges = new TfmChanges(this, TfmChanges::TMode::View);
    connect(fmChanges, &TfmChanges::PlaceChosen, this,
            [this](const tDataChange& change) { RunGuarded([&] { ShowPlace(PlaceOf(change)); }); });
  }
  QStringList notCarried;
  for (const std::string& text : uncarried) notCarried << ToQt(text);
  fmChanges->ShowChanges(Listed(changes),
                         notCarried.isEmpty()
                             ? QString()
                             : QStringLiteral("Патч не передаст:\n") + notCarried.join('\n'));
  fmChanges->show();
  fmChanges->raise();
  fmChanges->activateWindow();
}

// The patch is already in DataSet when the question is asked, so base must hold the contents from
// before the call, and a caller catching TPatchDeclined has to have the data rolled back. That
// type does not derive from std::exception, so a handler for that class misses it.
void TfmMain::ApplyPatchAsked(const std::filesystem::path& file, const tKVDContents& base,
                              tPatchWarnings& skipped) {
  const auto patch = tKVDStructureData::ReadPatchFile(file);
  DataSet->ApplyPatch(*patch, &skipped);
  const std::vector<TListedChange> changes = Listed(ListPatchPlaces(
      *DataSet, tDataView::Of(base), tDataView::Of(*DataSet), *patch, tListedPlaces::Changed));
  const auto overwritten = std::count_if(changes.begin(), changes.end(),
                                         [](const TListedChange& c) { return c.OverwritesEdit; });
  TfmChanges preview(this, TfmChanges::TMode::Preview);
  preview.ShowChanges(changes, overwritten == 0
                                   ? QString()
                                   : QStringLiteral("Патч заменит несохранённые изменения: %1 "
                                                    "(выделены цветом)")
                                         .arg(overwritten));
  if (!Dialogs().AskToAccept(preview)) throw TPatchDeclined{};
}

std::vector<TListedChange> TfmMain::Listed(const std::vector<tDataChange>& changes) const {
  // An edit no save has written is a place whose text differs from the data as loaded.
  const bool unsaved = !Edits.Stack().isClean() && LoadedContents;
  const tDataView loaded = unsaved ? tDataView::Of(*LoadedContents) : tDataView{};
  std::vector<TListedChange> listed;
  for (const tDataChange& change : changes) {
    TListedChange line{change, QString(), false};
    // The loop does not stop at a match: the last page showing the place names it, and with none
    // Page stays empty.
    for (TEditorPage* page : EditorPages())
      if (page->ShowsPlace(PlaceOf(change)))
        line.Page = PageControl1->tabText(PageControl1->indexOf(dynamic_cast<QWidget*>(page)));
    // If a cell was loaded as "10", edited to "12" and patched to "15", Before is "12" and differs
    // from the loaded "10", so the line is marked. Testing unsaved first keeps TextAt off the
    // empty view.
    line.OverwritesEdit = unsaved && TextAt(loaded, change) != std::optional(change.Before);
    listed.push_back(std::move(line));
  }
  return listed;
}

} // namespace vorkant
