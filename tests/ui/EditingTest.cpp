// The editor keeps every edit: typed into each page's widgets, then taken out of the window by
// each way a user has, the files read back hold every kept edit, none of the dropped ones, and
// every other byte as the core writes it.
#include "CheckListBox.h"
#include "Codec.h"
#include "EditorWindow.h"
#include "GridTyping.h"
#include "KVDFields.h"
#include "LocEditFrame.h"
#include "PTEFrame.h"
#include "QtText.h"
#include "TREFrame.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "UnitRatings.h"
#include "ValueListEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using namespace vorkant;

namespace {

// UnitGrid takes either kind of number: a multiple of ItemCodeBase, as here, picks the grid of a
// field group, while a column index plus one, as in TypeRealParameter, picks the grid of one
// column's items.
constexpr int GroupMorale = 4 * ItemCodeBase;
constexpr int GroupProduction = 5 * ItemCodeBase;
// Counted from 0, as Field() takes it; the same number serves as the row code in the unit grid.
constexpr int ColumnDiscipline = 5;
// Check lists are found by the column index plus one, so this has to stay tied to ColumnFactions;
// the core edit below uses ColumnFactions itself.
constexpr int FactionsTag = ColumnFactions + 1;
const std::string Unit = "north_militia";
const std::string OtherUnit = "north_spearmen";
// Serves both as the row index in the projectile table and as the number the list keeps under
// Qt::UserRole. The tests also move to Projectile + 1, so the demo game needs a row after this
// one.
constexpr int Projectile = 3;
const std::string SubList = "_culture_names";
// An ordinal within the set, not a position in the check list. Toggling makes the edit a real
// change whether or not the unit has this faction at the start.
constexpr int ToggledFaction = 5;

// Takes the data set as an argument because the index is needed both for the window's data and for
// the separate sets that CoreData loads.
int CulturesFile(const tKVDStructureData& data) {
  return StringFileOf(data, "Культуры");
}

// Another entry of the unit's discipline list than the one it has.
int NextDiscipline(const tKVDStructureData& data) {
  const tKVDField& field =
      data.Table(TableUnits).Row(UnitPosition(data, Unit)).Field(ColumnDiscipline);
  // The remainder wraps the last entry to the first: with 4 entries, 3 becomes (3 + 1) % 4 = 0 and
  // 1 becomes 2. The result differs from the current entry only if the list has at least two. It
  // depends on the stored value, so it must be asked for before the edit is made.
  return (field.IntValue() + 1) % field.ValueList()->Count();
}

// How an edit reaches the data set: held by its page until accepted (moving away asks), the
// unit's names alone (moving away stores them without a question), held by the text page until
// committed (moving away drops it without a question), or taken at once.
enum class Holding { Row, Names, Text, AtOnce };

// One edit a user makes through a page's widgets, and the same edit made straight through the
// core.
struct EditKind {
  // Doubles as the key that Kind looks up and as the first half of the test row's name, so it has
  // to be unique among the kinds.
  const char* name;
  // Decides whether MoveAway queues an answer and, through WayOut::kept, whether the edit is
  // expected in the saved files.
  Holding holding;
  // Goes to the right page and row by itself, so it can be run from any page, and leaves the edit
  // as typed, without accepting it.
  std::function<void(TEditorWindow&)> type;
  // Chooses another row or sub-list on the same page, which makes the page let go of the edited
  // one.
  std::function<void(TEditorWindow&)> moveAway;
  // Has to change exactly what type changes. It runs on a data set loaded apart from the window,
  // so a difference between the saved folders points at the window's handling of the edit.
  std::function<void(tKVDStructureData&)> core;
};

// Each call builds a new list, and the test table passes positions in it from one call to another,
// so the order must be the same every time. The functions capture nothing, which lets an EditKind
// be copied and used after its list is gone.
std::vector<EditKind> EditKinds() {
  return {
      {"unit cell", Holding::Row,
       [](TEditorWindow& e) {
         e.ChooseUnit(Unit);
         ValueListEditor& grid = e.UnitGrid(GroupProduction);
         // The row is looked up by its code, so the order in which the grid shows its fields does
         // not matter. The value must differ from the stored cost, or dropping the edit would look
         // the same as keeping it.
         EnterValue(grid, RowOfCode(grid, ColumnRecruitCost), "4321");
       },
       [](TEditorWindow& e) { e.ChooseUnit(OtherUnit); },
       [](tKVDStructureData& d) {
         d.Table(TableUnits).Row(UnitPosition(d, Unit)).Field(ColumnRecruitCost).SetText("4321");
       }},
      {"unit name", Holding::Names,
       [](TEditorWindow& e) {
         e.ChooseUnit(Unit);
         Retype(e.UnitName("edPlural"), QStringLiteral("Ополчение севера"));
       },
       [](TEditorWindow& e) { e.ChooseUnit(OtherUnit); },
       [](tKVDStructureData& d) {
         // The string files hold Windows-1251 bytes while the literals here are UTF-8, so each
         // Russian text is converted before it goes into the core.
         d.StringFile(LocUnitNames).SetValue(Unit + "_Plural", Utf8ToWin1251("Ополчение севера"));
       }},
      {"unit pick list", Holding::Row,
       [](TEditorWindow& e) {
         e.ChooseUnit(Unit);
         ValueListEditor& grid = e.UnitGrid(GroupMorale);
         const int row = RowOfCode(grid, ColumnDiscipline);
         // The grid is given the entry's text rather than its number, as a user picking from the
         // list would do. The entry is worked out from the window's data before anything is typed.
         EnterValue(grid, row, *grid.PickText(row, NextDiscipline(*e.window.Data())));
       },
       [](TEditorWindow& e) { e.ChooseUnit(OtherUnit); },
       [](tKVDStructureData& d) {
         // This data set still holds the stored discipline, so the same step from the same start
         // gives the entry that was picked in the grid.
         const int discipline = NextDiscipline(d);
         d.Table(TableUnits)
             .Row(UnitPosition(d, Unit))
             .Field(ColumnDiscipline)
             .SetIntValue(discipline);
       }},
      {"unit description", Holding::Names,
       [](TEditorWindow& e) {
         e.ChooseUnit(Unit);
         Retype(e.UnitName("edDesc"), QStringLiteral("Новое описание"));
       },
       [](TEditorWindow& e) { e.ChooseUnit(OtherUnit); },
       [](tKVDStructureData& d) {
         // The description lies in another string file than the plural name and under another key
         // ending, so the two Names kinds cover two files.
         d.StringFile(LocUnitDescriptions)
             .SetValue(Unit + "_desc", Utf8ToWin1251("Новое описание"));
       }},
      {"unit check list", Holding::Row,
       [](TEditorWindow& e) {
         e.ChooseUnit(Unit);
         CheckListBox& list = e.UnitCheckList(FactionsTag);
         // The position in the list need not equal the faction's ordinal, so every row is compared
         // by ordinal and only the matching one is flipped.
         for (int i = 0; i < list.Count(); ++i)
           if (list.Ordinal(i) == ToggledFaction) list.SetChecked(i, !list.IsChecked(i));
       },
       [](TEditorWindow& e) { e.ChooseUnit(OtherUnit); },
       [](tKVDStructureData& d) {
         // Casting to a reference throws std::bad_cast if the column is not an enumeration set, so
         // a changed column layout fails loudly here instead of comparing wrong files.
         auto& set = dynamic_cast<tKVDEnumSet&>(
             d.Table(TableUnits).Row(UnitPosition(d, Unit)).Field(ColumnFactions));
         // The members are copied, one is flipped, and the whole set is written back: a faction
         // that was set is cleared and one that was clear is set, as the check box does.
         tKVDEnumItems members = set.Members();
         members.flip(ToggledFaction);
         set.SetMembers(members);
       }},
      {"projectile cell", Holding::Row,
       [](TEditorWindow& e) {
         e.ChooseProjectile(Projectile);
         ValueListEditor& grid = e.ProjectileGrid();
         // The code 2 in this grid stands for column 2 of the projectile table, the field that the
         // core edit below sets.
         EnterValue(grid, RowOfCode(grid, 2), "77");
       },
       [](TEditorWindow& e) { e.ChooseProjectile(Projectile + 1); },
       [](tKVDStructureData& d) {
         d.Table(TableProjectiles).Row(Projectile).Field(2).SetText("77");
       }},
      {"string cell", Holding::AtOnce,
       [](TEditorWindow& e) {
         e.ShowStringFile(CulturesFile(*e.window.Data()));
         ValueListEditor& grid = e.StringGrid();
         // Nothing accepts this edit: the value goes into the data set as soon as it is entered,
         // so neither moving away nor Ctrl+F2 takes it back. Only undo does.
         EnterValue(grid, RowOfKey(grid, "culture_east"), QStringLiteral("Рассветная"));
       },
       [](TEditorWindow& e) { e.ChooseSubList(SubList, "tsMemo"); },
       [](tKVDStructureData& d) {
         d.StringFile(CulturesFile(d)).SetValue("culture_east", Utf8ToWin1251("Рассветная"));
       }},
      {"sub-list cell", Holding::AtOnce,
       [](TEditorWindow& e) {
         e.ShowStringFile(CulturesFile(*e.window.Data()));
         e.ChooseSubList(SubList, "tsValueList");
         // The first item of the sub-list, edited in its grid. The text kind below edits item 3 of
         // the same sub-list through the memo, where the edit is held until committed.
         EnterValue(e.SubListGrid(), 0, QStringLiteral("Зм"));
       },
       [](TEditorWindow& e) { e.ChooseSubList("_culture_adjectives", "tsValueList"); },
       [](tKVDStructureData& d) {
         d.StringFile(CulturesFile(d)).SubListNamed(SubList)->SetItem(0, Utf8ToWin1251("Зм"));
       }},
      {"sub-list text", Holding::Text,
       [](TEditorWindow& e) {
         e.ShowStringFile(CulturesFile(*e.window.Data()));
         e.ChooseSubList(SubList, "tsMemo");
         e.TypeSubListLine(3, QStringLiteral("Горная"));
       },
       [](TEditorWindow& e) { e.ChooseSubList("_culture_adjectives", "tsMemo"); },
       [](tKVDStructureData& d) {
         d.StringFile(CulturesFile(d)).SubListNamed(SubList)->SetItem(3, Utf8ToWin1251("Горная"));
       }},
  };
}

// The result refers into the list passed in. With a temporary list it is good only until the end
// of the full expression, so callers either use it at once, as in Kind(EditKinds(), "unit
// cell").type(e), or copy it into an EditKind.
const EditKind& Kind(const std::vector<EditKind>& kinds, const char* name) {
  for (const EditKind& kind : kinds)
    if (std::string_view(kind.name) == name) return kind;
  // qFatal ends the program, so a misspelt name stops the run here and the function needs no value
  // to return after the loop.
  qFatal("no edit kind %s", name);
}

} // namespace

namespace {

// What the user does after an edit; the patch file it wrote, if it wrote one that holds the
// data.
struct WayOut {
  // Forms the second half of the test row's name.
  const char* name;
  // An empty result means there is no patch to check. With a path, the test also applies that
  // patch to the standard data and compares the outcome.
  std::function<std::optional<std::filesystem::path>(TEditorWindow&, const EditKind&)> act;
  // Tells from the way an edit is held whether it should survive this way out; the answer chooses
  // between the edited and the untouched expected folder.
  bool (*kept)(Holding);
};

bool Always(Holding) {
  return true;
}
bool Never(Holding) {
  return false;
}
// For cancelling: edits held by a row, the names and the memo text are all dropped, while a value
// that has already gone into the data set stays.
bool AtOnceOnly(Holding h) {
  return h == Holding::AtOnce;
}
// For the answer No. Only a held row is asked about, so only it is dropped by the answer; names
// are stored and the memo text is lost whatever the answer would have been.
bool UnlessHeld(Holding h) {
  return h == Holding::AtOnce || h == Holding::Names;
}
// For Yes and for Cancel: the row survives either by being stored or by staying current, and the
// memo text is lost because moving away from it asks nothing.
bool UnlessText(Holding h) {
  return h != Holding::Text;
}

// Moves away from the edited row; a page that holds the row asks, and gets the answer.
std::optional<std::filesystem::path> MoveAway(TEditorWindow& e, const EditKind& kind,
                                              TAnswer answer) {
  // An answer is queued only where a question is due, since the test later requires the queue to
  // be empty. Queued for a Names edit, for example, it would be left over and fail the test.
  if (kind.holding == Holding::Row) e.dialogs.Answers = {answer};
  kind.moveAway(e);
  return std::nullopt;
}

// The order counts here as it does in EditKinds: the table stores a position in this list and the
// test builds the list again to look it up.
std::vector<WayOut> WaysOut() {
  using Patch = std::optional<std::filesystem::path>;
  // Takes a pointer to a member of the main window, not an action, because the list is built
  // before there is a window; the action is fetched from the window of the running test.
  auto trigger = [](QAction* TfmMain::*action) {
    // The pointer is captured by value, as the returned function outlives this call.
    return [action](TEditorWindow& e, const EditKind&) -> Patch {
      (e.window.*action)->trigger();
      return std::nullopt;
    };
  };
  return {
      {"F2", trigger(&TfmMain::actPost), Always},
      {"Yes to the question",
       [](TEditorWindow& e, const EditKind& k) { return MoveAway(e, k, TAnswer::Yes); },
       UnlessText},
      {"No to the question",
       [](TEditorWindow& e, const EditKind& k) { return MoveAway(e, k, TAnswer::No); }, UnlessHeld},
      // The row stays current with its edits, which the save then commits.
      {"Cancel to the question",
       [](TEditorWindow& e, const EditKind& k) { return MoveAway(e, k, TAnswer::Cancel); },
       UnlessText},
      {"Ctrl+F2", trigger(&TfmMain::actCancel), AtOnceOnly},
      {"save data", [](TEditorWindow&, const EditKind&) -> Patch { return std::nullopt; }, Always},
      {"save patch",
       [](TEditorWindow& e, const EditKind&) -> Patch {
         // The scripted dialog needs its file before the action is triggered, because the action
         // asks for it while it runs. The same order holds for every dialog in these tests.
         e.dialogs.Files = {e.folder.Path("saved.kvt")};
         e.window.actSavePatch->trigger();
         return e.folder.root / "saved.kvt";
       },
       Always},
      {"make patch",
       [](TEditorWindow& e, const EditKind&) -> Patch {
         // The patch is made against the standard data, the same base that PatchedStandard later
         // applies it to.
         e.dialogs.Folders = {e.folder.Path("Standard")};
         e.dialogs.Files = {e.folder.Path("made.kvt")};
         e.window.actMakePatch->trigger();
         return e.folder.root / "made.kvt";
       },
       Always},
      {"apply patch",
       [](TEditorWindow& e, const EditKind&) -> Patch {
         // An empty patch brings no change of its own, so whatever differs afterwards comes from
         // the user's edit, which applying must not lose.
         WriteAll(e.folder.root / "empty.kvt", "");
         e.dialogs.Files = {e.folder.Path("empty.kvt")};
         e.window.actApplyPatch->trigger();
         return std::nullopt;
       },
       Always},
      {"undo",
       [](TEditorWindow& e, const EditKind&) -> Patch {
         // Accepting first turns a held edit into a step. Without it there might be nothing for
         // undo to take back.
         e.window.actPost->trigger();
         e.window.actUndo->trigger();
         return std::nullopt;
       },
       Never},
      {"undo and redo",
       [](TEditorWindow& e, const EditKind&) -> Patch {
         // Accept, undo, redo has to end where accepting alone ends, so the expectation is that of
         // F2.
         e.window.actPost->trigger();
         e.window.actUndo->trigger();
         e.window.actRedo->trigger();
         return std::nullopt;
       },
       Always},
  };
}

// The two folders hold the same files with the same bytes.
void CompareFolders(const std::filesystem::path& actual, const std::filesystem::path& expected) {
  const std::string difference = FolderDifference(actual, expected);
  // A failed check leaves only this helper; the calling test goes on, with the failure recorded.
  // Code after a call must not count on the folders being equal.
  QVERIFY2(difference.empty(), difference.c_str());
}

// The folder the core writes from the game data, with the edit made when it was kept.
std::filesystem::path Expected(TEditorWindow& e, const EditKind& kind, bool kept) {
  // Starts from the game folder on disk, not from the window's data. In a test that saves into the
  // game folder, call this before the save, or the starting point already holds the edit.
  auto data = CoreData(e.folder.game);
  if (kept) kind.core(*data);
  // One fixed name, so a second call in the same test would write into the folder of the first.
  // Tests that need another expected state save it under a name of their own.
  const std::filesystem::path folder = e.folder.root / "expected";
  data->SaveDirectory(folder);
  return folder;
}

// The folder the core writes from the standard data with the patch applied.
std::filesystem::path PatchedStandard(TEditorWindow& e, const std::filesystem::path& patch) {
  // Callers compare the result with data that starts from the game folder, so the patch has to
  // carry every difference from the standard data, not only the last edit.
  auto patched = CoreData(e.folder.root / "Standard");
  patched->LoadPatch(patch);
  const std::filesystem::path folder = e.folder.root / "patched";
  patched->SaveDirectory(folder);
  return folder;
}

// The unit column of real parameters (AI priorities) and two of them: north_militia's text names
// escort but not raid, which north_scouts' text names.
constexpr int RealParameters = 14;
// Positions within the list of parameters, counted from 0 as SetRealItem takes them.
constexpr int Escort = 4;
constexpr int Raid = 5;
const std::string RaidingUnit = "north_scouts";

void TypeRealParameter(TEditorWindow& e, int item, const QString& value) {
  ValueListEditor& grid = e.UnitGrid(RealParameters + 1);
  // A row's code is built from the column plus one and the item plus one: Escort, item 4 of column
  // 14, has the code 15 * ItemCodeBase + 5.
  EnterValue(grid, RowOfCode(grid, (RealParameters + 1) * ItemCodeBase + item + 1), value);
}

// Every table row, string and sub-list item of the data set: what a save into an empty folder
// writes anew.
int RowsAndEntries(const tKVDStructureData& data) {
  int count = 0;
  // Positions 0 to 2 are the tables counted here; a further table would need this bound raised, or
  // the expected count would fall short.
  for (int position = 0; position < 3; ++position) count += data.Table(position).RowCount();
  for (int file = 0; file < data.StringFileCount(); ++file) {
    const tKVDLocalisation& strings = data.StringFile(file);
    for (int i = 0; i < strings.Count(); ++i)
      count += strings.SubListAt(i) ? strings.SubListAt(i)->Count() : 1;
  }
  return count;
}

// The status bar's confirmation of a save into the game folder.
QString GameFolderSaved(const TEditorWindow& e, int changed) {
  return QStringLiteral("Сохранено: %1, изменено строк: %2")
      .arg(QString::fromStdString(e.folder.game.string()))
      .arg(changed);
}

} // namespace

// Each test starts a window of its own, types through the widgets and compares a saved folder with
// one that the core writes from a separate load. Dialogs are scripted: Answers, Files and Folders
// are filled beforehand, while Messages, Notices and Titles record what was shown. Several tests
// clear the records midway so that later checks see only what came after.
class EditingTest : public QObject {
  Q_OBJECT

private slots:
  // Crosses every kind with every way out, 9 by 11, which makes 99 rows. An entry added to either
  // list is therefore tested in all its combinations at once, and its holding and kept must be
  // right for each.
  void everyEditIsKeptOrDroppedAsTheUserChose_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("way");
    const auto kinds = EditKinds();
    const auto ways = WaysOut();
    for (size_t k = 0; k < kinds.size(); ++k)
      for (size_t w = 0; w < ways.size(); ++w)
        QTest::addRow("%s, %s", kinds[k].name, ways[w].name)
            << static_cast<int>(k) << static_cast<int>(w);
  }

  // Type, leave, save, compare. What should come out is worked out only from the kind's holding
  // and the way's predicate, so no combination has a special case here.
  void everyEditIsKeptOrDroppedAsTheUserChose() {
    QFETCH(int, kind);
    QFETCH(int, way);
    const EditKind edit = EditKinds()[static_cast<size_t>(kind)];
    const WayOut out = WaysOut()[static_cast<size_t>(way)];
    TEditorWindow e;
    // Taken before any edit and compared at the end: none of these ways out may write into the
    // folder the data was loaded from.
    const auto game = FolderBytes(e.folder.game);
    edit.type(e);
    const std::optional<std::filesystem::path> patch = out.act(e, edit);
    // An answer still in the queue means the page let the held row go without asking.
    QVERIFY2(e.dialogs.Answers.empty(), "the question was not asked");
    // This save is itself the way out for "save data", and after Cancel it commits the row that
    // stayed current.
    const std::filesystem::path saved = e.SaveDataAs("out");
    QVERIFY2(e.dialogs.Messages.filter(QStringLiteral("Ошибка")).isEmpty(),
             qPrintable(e.dialogs.Messages.join('\n')));

    const std::filesystem::path expected = Expected(e, edit, out.kept(edit.holding));
    CompareFolders(saved, expected);
    // Checks the patch by its effect: applied to the standard data it must give the same files as
    // the folder save.
    if (patch) CompareFolders(PatchedStandard(e, *patch), expected);
    QVERIFY(FolderBytes(e.folder.game) == game);
  }

  // Makes three steps on three pages, walks back through them one at a time and then forward
  // again.
  void undoPutsBackTheVeryBytesAndShowsTheChangedRow() {
    TEditorWindow e;
    const auto kinds = EditKinds();
    // These pointers lead into kinds, which has to live as long as they are used.
    const std::vector<const EditKind*> steps = {
        &Kind(kinds, "unit cell"), &Kind(kinds, "string cell"), &Kind(kinds, "projectile cell")};
    for (const EditKind* kind : steps) {
      kind->type(e);
      // Accepting after each edit closes it as a step of its own, so that three undos are needed
      // below.
      e.window.actPost->trigger();
    }
    QVERIFY(e.window.windowTitle().startsWith('*'));
    // The newest step names the undo, and the weapon was edited last.
    QVERIFY2(e.window.actUndo->text().startsWith(QStringLiteral("Отменить изменения оружия «")),
             qPrintable(e.window.actUndo->text()));
    QCOMPARE(e.window.actRedo->text(), QStringLiteral("Повторить"));
    QVERIFY(!e.window.actRedo->isEnabled());

    e.ShowStrings(); // undo brings the changed page to the front
    e.window.actUndo->trigger();
    QCOMPARE(e.window.Pages()->currentWidget(), e.window.pteMain);
    QCOMPARE(e.In<QTreeWidget>(*e.window.pteMain, "lvProjectiles")
                 .currentItem()
                 ->data(0, Qt::UserRole)
                 .toInt(),
             Projectile);
    ValueListEditor& projectile = e.ProjectileGrid();
    // The expected value is read from a fresh load of the game folder, which the test has not
    // written to, rather than from the window's own data.
    QCOMPARE(
        projectile.Value(RowOfCode(projectile, 2)),
        ToQt(CoreData(e.folder.game)->Table(TableProjectiles).Row(Projectile).Field(2).GetText()));

    e.window.actUndo->trigger();
    QCOMPARE(e.window.Pages()->currentWidget(), e.window.leMain);
    ValueListEditor& strings = e.StringGrid();
    QCOMPARE(strings.Value(RowOfKey(strings, "culture_east")), QStringLiteral("Восточная"));
    // Undo restores the text and also makes the changed string the current row.
    QCOMPARE(strings.currentRow(), RowOfKey(strings, "culture_east"));

    e.window.actUndo->trigger();
    QCOMPARE(e.window.Pages()->currentWidget(), e.window.uteMain);
    ValueListEditor& production = e.UnitGrid(GroupProduction);
    QCOMPARE(production.Value(RowOfCode(production, ColumnRecruitCost)),
             ToQt(CoreData(e.folder.game)
                      ->Table(TableUnits)
                      .Row(UnitPosition(*e.window.Data(), Unit))
                      .Field(ColumnRecruitCost)
                      .GetText()));
    // The mark of unsaved changes goes once all the steps are undone, though no save was made.
    QVERIFY(!e.window.windowTitle().startsWith('*'));
    // With false the kind's core edit is not run, so any kind would do here: the expected folder
    // is the unedited game.
    CompareFolders(e.SaveDataAs("undone"), Expected(e, *steps.front(), false));

    for (int i = 0; i < 3; ++i) e.window.actRedo->trigger();
    auto all = CoreData(e.folder.game);
    // All three edits go into one data set, since the redone steps have to add up, not replace one
    // another.
    for (const EditKind* kind : steps) kind->core(*all);
    all->SaveDirectory(e.folder.root / "all");
    CompareFolders(e.SaveDataAs("redone"), e.folder.root / "all");
  }

  // Two edits of different files arrive through one patch, and a single undo has to remove both.
  void anAppliedPatchIsOneStep() {
    TEditorWindow e;
    const auto kinds = EditKinds();
    const EditKind &unit = Kind(kinds, "unit cell"), &text = Kind(kinds, "sub-list text");
    auto edited = CoreData(e.folder.game);
    unit.core(*edited);
    text.core(*edited);
    // The patch is the difference between the edited set and the game folder, the data the window
    // has loaded, so applying it there reproduces both edits.
    edited->SavePatch(e.folder.game, e.folder.root / "two.kvt", nullptr);
    edited->SaveDirectory(e.folder.root / "both");
    e.dialogs.Files = {e.folder.Path("two.kvt")};
    e.window.actApplyPatch->trigger();
    QCOMPARE(e.window.actUndo->text(), QStringLiteral("Отменить применение патча «two.kvt»"));
    CompareFolders(e.SaveDataAs("applied"), e.folder.root / "both");
    e.window.actUndo->trigger();
    CompareFolders(e.SaveDataAs("undone"), Expected(e, unit, false));
    e.window.actRedo->trigger();
    CompareFolders(e.SaveDataAs("redone"), e.folder.root / "both");
  }

  // Goes through Cancel, No and Yes in turn. The edit is typed again before Yes because No has
  // dropped it.
  void unsavedEditsAreAskedAboutBeforeALoadDropsThem() {
    TEditorWindow e;
    const EditKind unit = Kind(EditKinds(), "unit cell");
    // Asks the window for its data at each call, as a load may put another data set in place of
    // the one seen before.
    auto edited = [&] {
      return e.window.Data()
                 ->Table(TableUnits)
                 .Row(UnitPosition(*e.window.Data(), Unit))
                 .Field(ColumnRecruitCost)
                 .GetText() == "4321";
    };
    e.window.actLoadStandardData->trigger(); // nothing to ask about
    QVERIFY(e.dialogs.Messages.isEmpty());

    unit.type(e);
    e.window.actPost->trigger();
    const QString question = QStringLiteral("Сохранить изменения в патч?");
    // Cancel must stop the load itself, so the edit and the star in the title are both still there
    // afterwards.
    e.dialogs.Answers = {TAnswer::Cancel};
    e.window.actLoadStandardData->trigger();
    QCOMPARE(e.dialogs.Messages, QStringList{question});
    QVERIFY(edited());
    QVERIFY(e.window.windowTitle().startsWith('*'));

    e.dialogs.Answers = {TAnswer::No};
    e.window.actLoadGameData->trigger();
    QVERIFY(!edited());
    QVERIFY(!e.window.windowTitle().startsWith('*'));
    QVERIFY(!e.window.actUndo->isEnabled()); // the steps went with the data
    QVERIFY(!std::filesystem::exists(e.window.RecoveryFile()));

    unit.type(e);
    e.window.actPost->trigger();
    // Yes needs both dialogs scripted: the file for the patch and the folder for the load that
    // follows.
    e.dialogs.Answers = {TAnswer::Yes};
    e.dialogs.Files = {e.folder.Path("kept.kvt")};
    e.dialogs.Folders = {e.folder.Path("game")};
    e.window.actLoadData->trigger();
    QVERIFY(!edited());
    // The edit is gone from the window, but the patch saved on the way must hold it.
    CompareFolders(PatchedStandard(e, e.folder.root / "kept.kvt"), Expected(e, unit, true));
  }

  void closingAsksWhatToDoWithUnsavedEdits_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("patchSaved");
    // Only Yes writes a patch, and only Cancel keeps the window open. The answer is stored as an
    // int and turned back into a TAnswer in the test.
    QTest::newRow("Yes") << int(TAnswer::Yes) << true << true;
    QTest::newRow("No") << int(TAnswer::No) << true << false;
    QTest::newRow("Cancel") << int(TAnswer::Cancel) << false << false;
  }

  void closingAsksWhatToDoWithUnsavedEdits() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, patchSaved);
    TEditorWindow e;
    QVERIFY(e.window.close()); // nothing unsaved: closes without a question
    QVERIFY(e.dialogs.Messages.isEmpty());
    // Closing has hidden the window, and the later check of isVisible means something only if it
    // is shown again.
    e.window.show();
    const EditKind text = Kind(EditKinds(), "sub-list text");
    text.type(e); // pending on the text page: the save commits it
    // Accepting makes the memo text a step, and with a step not yet saved there is a recovery
    // file, as the next line checks.
    e.window.actPost->trigger();
    QVERIFY(std::filesystem::exists(e.window.RecoveryFile()));
    e.dialogs.Answers = {TAnswer(answer)};
    // A file is scripted for every answer, so for No and Cancel its absence shows that no patch
    // was saved, not that no name was given.
    e.dialogs.Files = {e.folder.Path("on-close.kvt")};
    e.window.actExit->trigger(); // "Выход" asks as the window's close button does
    QCOMPARE(e.window.isVisible(), !closes);
    QCOMPARE(std::filesystem::exists(e.folder.root / "on-close.kvt"), patchSaved);
    // A close by No also removes the recovery file: edits given up on purpose are not kept for
    // recovery.
    QCOMPARE(std::filesystem::exists(e.window.RecoveryFile()), !closes);
    if (patchSaved) {
      CompareFolders(PatchedStandard(e, e.folder.root / "on-close.kvt"), Expected(e, text, true));
    }
  }

  // Typed but not yet accepted, an edit is unsaved too: closing asks, and Yes saves it.
  void closingAsksAboutEditsNotYetAccepted_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("unit cell") << "unit cell";
    QTest::newRow("sub-list text") << "sub-list text";
  }

  void closingAsksAboutEditsNotYetAccepted() {
    QFETCH(QString, kind);
    TEditorWindow e;
    const EditKind edit = Kind(EditKinds(), qPrintable(kind));
    edit.type(e);
    // The title carries no star yet because no step has been made, so the question on closing has
    // to take account of what the pages still hold.
    QVERIFY(!e.window.windowTitle().startsWith('*'));
    // After Cancel the typed edit must still be in its widget: the second close, answered Yes,
    // writes it into the patch.
    e.dialogs.Answers = {TAnswer::Cancel};
    QVERIFY(!e.window.close());
    QCOMPARE(e.dialogs.Messages, QStringList{QStringLiteral("Сохранить изменения в патч?")});
    e.dialogs.Answers = {TAnswer::Yes};
    e.dialogs.Files = {e.folder.Path("typed.kvt")};
    QVERIFY(e.window.close());
    CompareFolders(PatchedStandard(e, e.folder.root / "typed.kvt"), Expected(e, edit, true));
  }

  // A load ends the tie to the patch file and to the folder saved before: Ctrl+S and Ctrl+D ask
  // again instead of writing other data over them.
  // A check list in sight when the data is loaded again shows its items at once, and a unit's
  // checks: nothing else would ask for them.
  void aCheckListInSightShowsItsItemsAfterALoad() {
    TEditorWindow e;
    e.ChooseUnit(Unit);
    const CheckListBox& list = e.UnitCheckList(FactionsTag);
    // Guards the point of the test: the list has to be on screen when the load happens.
    QVERIFY(list.isVisible());
    e.window.actLoadStandardData->trigger();
    // Taken after the load, so that the reference leads to the data now in the window.
    const tKVDStructureData& data = *e.window.Data();
    // The checks read the model, as the view does, so they see what is shown and not what the list
    // would answer after filling itself on request.
    const QAbstractItemModel& shown = *list.model();
    QCOMPARE(shown.rowCount(), data.Table(TableUnits).Column(ColumnFactions).ValueList->Count());
    e.ChooseUnit(Unit);
    const auto& factions = dynamic_cast<const tKVDEnumSet&>(
        data.Table(TableUnits).Row(UnitPosition(data, Unit)).Field(ColumnFactions));
    for (int row = 0; row < shown.rowCount(); ++row) {
      const QModelIndex item = shown.index(row, 0);
      // Compared by the ordinal kept under Qt::UserRole, so the order of the rows does not matter.
      QCOMPARE(shown.data(item, Qt::CheckStateRole).toInt() == Qt::Checked,
               factions.HasMember(shown.data(item, Qt::UserRole).toInt()));
    }
  }

  void aLoadEndsTheTieToThePatchFileAndTheSavedFolder() {
    TEditorWindow e;
    e.dialogs.Files = {e.folder.Path("mine.kvt")};
    // Saving under a name ties the window to this file, and the folder save after it ties the
    // folder. Both ties have to exist before the load can be seen to end them.
    e.window.actSavePatchAs->trigger();
    e.SaveDataAs("mine");
    QVERIFY(e.window.windowTitle().endsWith(e.folder.Path("mine.kvt")));
    const auto patch = ReadAll(e.folder.root / "mine.kvt");
    const auto saved = FolderBytes(e.folder.root / "mine");

    e.window.actLoadStandardData->trigger();
    // The file name has gone from the title together with the tie.
    QCOMPARE(e.window.windowTitle(), QStringLiteral("Vorkant version 0.91 build 4"));
    Kind(EditKinds(), "unit cell").type(e);
    // Only the dialogs opened by the next two actions are to be counted.
    e.dialogs.Titles.clear();
    e.window.actSavePatch->trigger(); // asks for a file: cancelled
    e.window.actSaveData->trigger();  // asks for a folder: cancelled
    QCOMPARE(e.dialogs.Titles, (QStringList{QStringLiteral("Сохранить патч"),
                                            QStringLiteral("Каталог с настройками игры")}));
    QVERIFY(ReadAll(e.folder.root / "mine.kvt") == patch);
    QVERIFY(FolderBytes(e.folder.root / "mine") == saved);
  }

  // The status bar names where the data came from and where Ctrl+D writes, and confirms loads
  // and saves.
  void theStatusBarNamesTheFoldersAndConfirms() {
    TEditorWindow e;
    const auto& loaded = e.In<QLabel>(e.window, "lblLoaded");
    const auto& saveFolder = e.In<QLabel>(e.window, "lblSaveFolder");
    const QString asked = QStringLiteral("Ctrl+D: папка будет запрошена");
    QCOMPARE(loaded.text(),
             QStringLiteral("Данные: ") + QString::fromStdString(e.folder.game.string()));
    QCOMPARE(saveFolder.text(), asked);

    e.SaveDataAs("mine");
    // The folder is new, so every row and entry counts as changed, which is what RowsAndEntries
    // adds up.
    QCOMPARE(e.window.statusBar()->currentMessage(),
             QStringLiteral("Сохранено: %1, изменено строк: %2")
                 .arg(e.folder.Path("mine"))
                 .arg(RowsAndEntries(*e.window.Data())));
    QCOMPARE(saveFolder.text(), QStringLiteral("Ctrl+D: ") + e.folder.Path("mine"));

    e.window.actLoadStandardData->trigger();
    QCOMPARE(e.window.statusBar()->currentMessage(),
             QStringLiteral("Загружено: ") + e.folder.Path("Standard"));
    QCOMPARE(loaded.text(), QStringLiteral("Данные: ") + e.folder.Path("Standard"));
    QCOMPARE(saveFolder.text(), asked);

    Kind(EditKinds(), "unit cell").type(e);
    e.dialogs.Files = {e.folder.Path("mine.kvt")};
    // The window holds the standard data with one cell changed, hence one change in the patch.
    e.window.actSavePatch->trigger();
    QCOMPARE(e.window.statusBar()->currentMessage(), QStringLiteral("Патч сохранён: ") +
                                                         e.folder.Path("mine.kvt") +
                                                         QStringLiteral(", изменений: 1"));
  }

  // A folder save counts the rows and entries whose bytes it changed: none when the folder holds
  // the data already; a row edited in two cells once, and each string and sub-list item edited.
  void aFolderSaveCountsTheRowsItChanged() {
    TEditorWindow e;
    e.window.actSaveGameData->trigger();
    QCOMPARE(e.window.statusBar()->currentMessage(), GameFolderSaved(e, 0));

    // Six edits make five changes: the unit cell and the pick list lie in the same table row and
    // count once, and the unit name, projectile row, string and sub-list item add one each.
    for (const char* kind : {"unit cell", "unit pick list", "unit name", "projectile cell",
                             "string cell", "sub-list cell"})
      Kind(EditKinds(), kind).type(e);
    e.window.actSaveGameData->trigger();
    QCOMPARE(e.dialogs.Messages, QStringList());
    QCOMPARE(e.window.statusBar()->currentMessage(), GameFolderSaved(e, 5));

    // The save before has written the edits, so the folder now matches the data and the count is
    // back to 0.
    e.window.actSaveGameData->trigger();
    QCOMPARE(e.window.statusBar()->currentMessage(), GameFolderSaved(e, 0));
  }

  // A character Windows-1251 lacks is refused where it is typed, the message showing it with its
  // code and naming the field; once mended, the save writes the mended text alone.
  void aCharacterTheFilesCannotHoldIsShownWithItsField_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("string cell")
        << "string cell" << QStringLiteral("Рассвет中")
        << QStringLiteral("Поле «culture_east»: символ «中» (U+4E2D) нельзя записать в кодировке "
                          "Windows-1251");
    // In a QString this character takes two 16-bit units, D83D and DE00; the message has to join
    // them and show the one code 1F600.
    QTest::newRow("unit name, a character beyond 16 bits")
        << "unit name" << QStringLiteral("Ополченцы 😀")
        << QStringLiteral("Поле «Экранное название юнита во множественном числе»: символ «😀» "
                          "(U+1F600) нельзя записать в кодировке Windows-1251");
  }

  void aCharacterTheFilesCannotHoldIsShownWithItsField() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    TEditorWindow e;
    const std::vector<EditKind> kinds = EditKinds();
    const EditKind& mended = Kind(kinds, qPrintable(kind));
    // Worked out before anything is saved: the test later saves into the game folder, which
    // Expected reads as its starting point.
    const std::filesystem::path expected = Expected(e, mended, true);
    const std::map<std::string, std::string> before = FolderBytes(e.folder.game);
    if (kind == "string cell") {
      e.ShowStringFile(CulturesFile(*e.window.Data()));
      EnterValue(e.StringGrid(), RowOfKey(e.StringGrid(), "culture_east"), typed);
    } else {
      e.ChooseUnit(Unit);
      Retype(e.UnitName("edPlural"), typed);
    }
    e.window.actSaveGameData->trigger();
    // Joining the messages into one string also proves that there was exactly one: a second would
    // add a bar and its text.
    QTEST(e.dialogs.Messages.join('|'), "message");
    QVERIFY(FolderBytes(e.folder.game) == before);

    // Typing the valid value over the refused one is all it takes; the save after it counts a
    // single changed entry.
    mended.type(e);
    e.window.actSaveGameData->trigger();
    QCOMPARE(e.window.statusBar()->currentMessage(), GameFolderSaved(e, 1));
    CompareFolders(e.SaveDataAs("out"), expected);
  }

  // What a patch cannot carry is named before it is written, and what applying one skipped is
  // named after it: nothing is left out unsaid.
  void aPatchNamesWhatItCannotCarryAndWhatItSkipped() {
    TEditorWindow e;
    const auto base = e.folder.root / "base";
    std::filesystem::copy(e.folder.game, base, std::filesystem::copy_options::recursive);
    const auto missiles = base / "data" / "ab_missiles.txt";
    std::string text = ReadAll(missiles);
    // The found position is that of the line break, so one more is the start of the harpoon line.
    // The base then differs from the game in that line alone.
    text.insert(text.find("\nharpoon\t") + 1, "; ");
    WriteAll(missiles, text);
    // The order matters: No comes first, while there is no file yet. After Yes the file would
    // remain and the check that No writes nothing would fail.
    for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
      e.dialogs.Messages.clear();
      e.dialogs.Folders = {e.folder.Path("base")};
      e.dialogs.Files = {e.folder.Path("made.kvt")};
      e.dialogs.Answers = {answer};
      e.window.actMakePatch->trigger();
      QCOMPARE(e.dialogs.Messages.size(), 1);
      QVERIFY(e.dialogs.Messages[0].startsWith(QStringLiteral("Патч не сможет передать:\r\n")));
      QVERIFY2(e.dialogs.Messages[0].contains("harpoon"), qPrintable(e.dialogs.Messages[0]));
      QCOMPARE(std::filesystem::exists(e.folder.root / "made.kvt"), answer == TAnswer::Yes);
    }

    // The patch names a row that the units table does not have, so applying it has something to
    // skip.
    WriteAll(e.folder.root / "unknown.kvt", "[table_ab_units.txt]\r\nnobody=1\r\n");
    e.dialogs.Messages.clear();
    e.dialogs.Files = {e.folder.Path("unknown.kvt")};
    e.window.actApplyPatch->trigger();
    QCOMPARE(e.dialogs.Notices.size(), 1);
    QVERIFY(e.dialogs.Notices[0].startsWith(
        QStringLiteral("Патч применён, но часть его пропущена:\r\n")));
    QVERIFY2(e.dialogs.Notices[0].contains("nobody"), qPrintable(e.dialogs.Notices[0]));
  }

  void replacingTheBaseDataIsAskedFirst() {
    TEditorWindow e;
    Kind(EditKinds(), "unit cell").type(e);
    // The snapshot lets the No branch be checked byte for byte before Yes replaces the data.
    const auto base = FolderBytes(e.folder.root / "Standard");
    e.dialogs.Answers = {TAnswer::No};
    e.window.actSaveStandardData->trigger();
    QCOMPARE(e.dialogs.Messages, QStringList{QStringLiteral("Заменить базовые данные текущими?")});
    QVERIFY(FolderBytes(e.folder.root / "Standard") == base);
    e.dialogs.Answers = {TAnswer::Yes};
    e.window.actSaveStandardData->trigger();
    // The data files are the edited data's; the base folder's other files stay.
    for (const auto& [name, bytes] : FolderBytes(Expected(e, Kind(EditKinds(), "unit cell"), true)))
      QVERIFY2(ReadAll(e.folder.root / "Standard" / name) == bytes, name.c_str());
  }

  // After Cancel to the question, the list still highlights the projectile the editor shows.
  void cancelKeepsTheChangedProjectileHighlighted() {
    TEditorWindow e;
    Kind(EditKinds(), "projectile cell").type(e);
    e.dialogs.Answers = {TAnswer::Cancel};
    // The click asks for the next projectile; after Cancel the list has to return its highlight to
    // the one still being edited.
    e.ChooseProjectile(Projectile + 1);
    QCOMPARE(e.In<QTreeWidget>(*e.window.pteMain, "lvProjectiles")
                 .currentItem()
                 ->data(0, Qt::UserRole)
                 .toInt(),
             Projectile);
  }

  void theRecoveryPatchHoldsTheUnsavedSteps() {
    TEditorWindow e;
    const EditKind unit = Kind(EditKinds(), "unit cell");
    const std::filesystem::path recovery = e.window.RecoveryFile();
    QCOMPARE(recovery, e.folder.root / "Vorkant.recovery.kvt");
    unit.type(e);
    e.window.actPost->trigger();
    // Rebuilds what a user would get back: the data as loaded from the game folder with the
    // recovery patch applied.
    auto recovered = CoreData(e.folder.game);
    recovered->LoadPatch(recovery);
    recovered->SaveDirectory(e.folder.root / "recovered");
    CompareFolders(e.folder.root / "recovered", Expected(e, unit, true));

    e.window.actUndo->trigger(); // back where the data was loaded: nothing to recover
    QVERIFY(!std::filesystem::exists(recovery));
    // Redo leaves the loaded state again, so the file has to come back without a new edit.
    e.window.actRedo->trigger();
    QVERIFY(std::filesystem::exists(recovery));
    // A folder save clears the unsaved state just as undoing everything does: both the file and
    // the star go.
    e.SaveDataAs("saved");
    QVERIFY(!std::filesystem::exists(recovery));
    QVERIFY(!e.window.windowTitle().startsWith('*'));
  }

  // The name shown by the unit editor follows the strings page, and the next accept of the unit
  // does not put the old name back.
  void aUnitNameEditedOnTheStringsPageSurvivesTheNextSave() {
    TEditorWindow e;
    e.ChooseUnit(Unit);
    e.ShowStringFile(LocUnitNames);
    ValueListEditor& strings = e.StringGrid();
    EnterValue(strings, RowOfKey(strings, "north_militia_Plural"), QStringLiteral("Новые"));
    QCOMPARE(e.UnitName("edPlural").text(), QStringLiteral("Новые"));
    e.ChooseUnit(Unit);
    ValueListEditor& grid = e.UnitGrid(GroupProduction);
    // Another field of the same unit is edited so that the accept has a row to store. A name box
    // still holding the old plural would then write it over the new one.
    EnterValue(grid, RowOfCode(grid, ColumnRecruitCost), "4321");
    e.window.actPost->trigger();
    auto expected = CoreData(e.folder.game);
    Kind(EditKinds(), "unit cell").core(*expected);
    expected->StringFile(LocUnitNames).SetValue("north_militia_Plural", Utf8ToWin1251("Новые"));
    expected->SaveDirectory(e.folder.root / "expected");
    CompareFolders(e.SaveDataAs("out"), e.folder.root / "expected");
  }

  void acceptRecomputesTheRatingsWithTheOptionsCheckedNow() {
    TEditorWindow e;
    e.ChooseUnit(Unit);
    auto& calc = e.In<CheckListBox>(*e.window.uteMain, "clbCalc");
    // Only this option changes, and the list is not told, so the rating it shows is out of date
    // until the accept.
    calc.SetChecked(7, !calc.IsChecked(7)); // raises nothing: the list shows the old ratings
    tRatingOptions options;
    for (int i = 0; i < calc.Count(); ++i)
      if (calc.IsChecked(i)) options.set(static_cast<size_t>(calc.Ordinal(i)));
    const tKVDTableRow& unit =
        e.window.Data()->Table(TableUnits).Row(UnitPosition(*e.window.Data(), Unit));
    const QString rating = QString::fromStdString(RatingText(UnitRating(unit, options)));
    auto& list = e.In<QTreeWidget>(*e.window.uteMain, "lvUnits");
    // Shows that the toggled option does change this unit's rating; otherwise the last comparison
    // would pass even if nothing were recomputed.
    QVERIFY(list.currentItem()->text(6) != rating);
    e.window.actPost->trigger();
    QCOMPARE(list.currentItem()->text(6), rating);
  }

  void aValueThatDoesNotConvertIsShownAsTheConversionMessage_data() {
    QTest::addColumn<QString>("action");
    // The actions are given by name and found through the window's Action, so one test body serves
    // all three.
    QTest::newRow("F2") << "actPost";
    QTest::newRow("save data") << "actSaveDataAs";
    QTest::newRow("save patch") << "actSavePatch";
  }

  void aValueThatDoesNotConvertIsShownAsTheConversionMessage() {
    QFETCH(QString, action);
    TEditorWindow e;
    e.ChooseUnit(Unit);
    ValueListEditor& display = e.UnitGrid(6 * ItemCodeBase); // a grid that checks nothing typed
    EnterValue(display, RowOfCode(display, 48), "abc");
    // Both destinations are scripted for every action, so a save that went on in spite of the bad
    // value would leave something for the last two checks to find.
    e.dialogs.Folders = {e.folder.Path("out")};
    e.dialogs.Files = {e.folder.Path("out.kvt")};
    e.window.Action(action)->trigger();
    QCOMPARE(e.dialogs.Messages.size(), 1);
    QVERIFY2(e.dialogs.Messages[0].startsWith(
                 QStringLiteral("Ошибка преобразования данных игры\r\n Файл: ab_units.txt\r\n")),
             qPrintable(e.dialogs.Messages[0]));
    QVERIFY(e.dialogs.Messages[0].endsWith(QStringLiteral("Значение: abc")));
    QVERIFY(!std::filesystem::exists(e.folder.root / "out"));
    QVERIFY(!std::filesystem::exists(e.folder.root / "out.kvt"));
  }

  // A refused value never stays in the grid: given up, the cell shows the stored value again and
  // nothing of it reaches the files.
  void aRefusedValueGivesWayToTheStoredOne() {
    TEditorWindow e;
    e.ChooseUnit(Unit);
    ValueListEditor& grid = e.UnitGrid(GroupProduction);
    // Found by its caption, and the stored text is remembered before typing, to be compared after
    // the refusal and again after Escape.
    const int row = RowOfKey(grid, QStringLiteral("Множитель цены для ИИ"));
    const QString stored = grid.Value(row);
    EnterValue(grid, row, "abc");
    QCOMPARE(e.dialogs.Messages,
             QStringList{QStringLiteral("Поле «Множитель цены для ИИ»: «abc» — не число")});
    QCOMPARE(grid.Value(row), stored);
    // The editor on the cell does not open at once, so the check repeats while events are
    // processed. Escape has to go to that editor, not to the grid.
    QTRY_VERIFY(grid.indexWidget(grid.model()->index(row, 1)));
    QTest::keyClick(grid.indexWidget(grid.model()->index(row, 1)), Qt::Key_Escape);
    QCOMPARE(grid.Value(row), stored);
    e.window.actPost->trigger();
    // Accepting after a refusal makes no step, since the row holds nothing but its stored values.
    QVERIFY(!e.window.actUndo->isEnabled());
    CompareFolders(e.SaveDataAs("saved"), Expected(e, Kind(EditKinds(), "unit cell"), false));
  }

  // Russian users type a decimal comma; the files keep the point.
  void aDecimalCommaIsTakenAsThePoint() {
    TEditorWindow e;
    const QString caption = QStringLiteral("Множитель цены для ИИ");
    e.ChooseUnit(Unit);
    ValueListEditor& grid = e.UnitGrid(GroupProduction);
    EnterValue(grid, RowOfKey(grid, caption), "1,5");
    QVERIFY(e.dialogs.Messages.isEmpty());
    QCOMPARE(grid.Value(RowOfKey(grid, caption)), "1.5");
    e.window.actPost->trigger();
    auto expected = CoreData(e.folder.game);
    // A field's position in this list is its column in the units table, so the caption alone leads
    // to the cell.
    const int column = expected->List(ListUnitFields).IndexOfName(FromQt(caption));
    expected->Table(TableUnits).Row(UnitPosition(*expected, Unit)).Field(column).SetText("1.5");
    expected->SaveDirectory(e.folder.root / "expected");
    CompareFolders(e.SaveDataAs("saved"), e.folder.root / "expected");
  }

  void theMenuBarOffersEditingAndAbout() {
    TEditorWindow e;
    QStringList titles;
    for (QAction* item : e.window.menuBar()->actions()) titles << item->text();
    QCOMPARE(titles, (QStringList{"&Настройки", "&Патчи", "П&равка", "О программе..."}));
    const QList<QAction*> settings = e.window.menuBar()->actions().front()->menu()->actions();
    QCOMPARE(settings.back(), e.window.actExit);
    QCOMPARE(e.window.actExit->text(), "Выход");
    QCOMPARE(e.window.actExit->shortcut(), QKeySequence("Ctrl+Q"));
    QVERIFY(e.window.actAbout->icon().isNull());
    e.window.actAbout->trigger();
    QCOMPARE(e.dialogs.Notices.size(), 1); // no failure: the information icon
    // The single message is the notice itself, so nothing was shown as a failure beside it.
    QCOMPARE(e.dialogs.Messages, e.dialogs.Notices);
    QCOMPARE(e.window.actUndo->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(e.window.actRedo->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  }

  // A parameter that a unit's text leaves out reads as 0, and an edit of another parameter
  // beside it writes it as 0: not as a value the working row held before, from the unit shown
  // before or from an edit undone.
  void aParameterTheRowDoesNotNameIsWrittenAsZero_data() {
    QTest::addColumn<bool>("undone");
    QTest::newRow("after another unit was shown") << false;
    QTest::newRow("after an edit of it was undone") << true;
  }

  void aParameterTheRowDoesNotNameIsWrittenAsZero() {
    QFETCH(bool, undone);
    TEditorWindow e;
    // Showing north_scouts first leaves a raid value in the working row, which choosing
    // north_militia must clear.
    if (!undone) e.ChooseUnit(RaidingUnit);
    e.ChooseUnit(Unit);
    if (undone) {
      // The second way to leave a raid value behind: it is set on the unit itself, accepted and
      // undone.
      TypeRealParameter(e, Raid, "5");
      e.window.actPost->trigger();
      e.window.actUndo->trigger();
    }
    // Editing escort makes the whole parameter text be written anew, and that is where a leftover
    // raid value would show.
    TypeRealParameter(e, Escort, "0.5");
    e.window.actPost->trigger();
    const std::filesystem::path saved = e.SaveDataAs("out");

    auto data = CoreData(e.folder.game);
    // The same edit on a freshly loaded set, which has shown no other unit and undone nothing, so
    // raid stays at 0 there.
    dynamic_cast<tKVDFloatList&>(
        data->Table(TableUnits).Row(UnitPosition(*data, Unit)).Field(RealParameters))
        .SetRealItem(Escort, 0.5);
    data->SaveDirectory(e.folder.root / "expected");
    const std::string difference = FolderDifference(saved, e.folder.root / "expected");
    QVERIFY2(difference.empty(), difference.c_str());
  }
};

// Supplies main with the application object that widgets need and runs the private slots, pairing
// each test with the function of the same name ending in _data. The moc include after it is needed
// because the class is declared in a source file.
QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
