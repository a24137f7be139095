// A long seeded run of random edits, accepts, cancels, undos and redos, made through the main
// window's widgets on all three pages. The test keeps its own account of the edits that must be
// kept, as changes made straight through the core, and now and then compares the folder the
// editor saves with the folder the core saves from that account, byte for byte.
//
// VORKANT_RANDOM_SEED and VORKANT_RANDOM_STEPS choose another run, to reproduce or explore.
#include "CheckListBox.h"
#include "EditorWindow.h"
#include "GridTyping.h"
#include "IniProfile.h"
#include "KVDFields.h"
#include "KVDLoc.h"
#include "KVDNumbers.h"
#include "QtText.h"
#include "TREFrame.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "ValueListEditor.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>
#include <random>

using namespace vorkant;

namespace {

constexpr unsigned DefaultSeed = 4;
constexpr int DefaultSteps = 400;
constexpr int StepsBetweenSaves = 100;

const QString UnitQuestion = QStringLiteral("Данные юнита изменены. Принять изменения?");
const QString ProjectileQuestion = QStringLiteral("Данные оружия изменены. Принять изменения?");

unsigned EnvironmentOr(const char* name, unsigned fallback) {
  bool ok = false;
  const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? value : fallback;
}

// ---- the account of kept edits -------------------------------------------------------------

using CoreEdit = std::function<void(tKVDStructureData&)>;
using RowEdit = std::function<void(tKVDTableRow&)>;

// The first string or sub-list a step changed, which undoing or redoing it brings into view.
struct TStringPlace {
  int file;
  std::string name;
  bool subList;
};

// One committed step: the change, and where undoing or redoing it takes the pages.
struct TStep {
  std::string what;
  CoreEdit make;
  std::optional<int> projectile;
  std::optional<std::string> unit;
  std::optional<TStringPlace> strings;
};

// The committed steps as an undo stack: a new step drops the undone ones.
class THistory {
public:
  explicit THistory(std::filesystem::path game) : Game(std::move(game)) {}

  // The data set with the steps done so far.
  tKVDStructureData& Data() {
    if (!Live) Live = Replayed(Done);
    return *Live;
  }
  void Push(TStep step) {
    Data();
    Steps.resize(Done);
    if (CleanAt && *CleanAt > Done) CleanAt.reset();
    step.make(*Live);
    Steps.push_back(std::move(step));
    ++Done;
  }
  const TStep* Undo() {
    if (Done == 0) return nullptr;
    Live.reset();
    return &Steps[--Done];
  }
  const TStep* Redo() {
    if (Done == Steps.size()) return nullptr;
    Steps[Done].make(Data());
    return &Steps[Done++];
  }
  void Saved() { CleanAt = Done; }
  bool Clean() const { return CleanAt == Done; }
  size_t Index() const { return Done; }
  size_t Count() const { return Steps.size(); }
  // The folder the core writes for the game data with the steps done so far.
  void SaveExpected(const std::filesystem::path& folder) const {
    Replayed(Done)->SaveDirectory(folder);
  }

private:
  std::filesystem::path Game;
  std::vector<TStep> Steps;
  size_t Done = 0;
  std::optional<size_t> CleanAt = 0;
  std::unique_ptr<tKVDStructureData> Live;

  std::unique_ptr<tKVDStructureData> Replayed(size_t count) const {
    auto data = CoreData(Game);
    for (size_t i = 0; i < count; ++i) Steps[i].make(*data);
    return data;
  }
};

// The edits typed into a row editor: its cells, and the items clicked in its check lists, where
// an item clicked twice is as it was.
struct TRowEdits {
  std::vector<RowEdit> cells;
  std::map<int, tKVDEnumItems> clicked; // by column

  void MakeOn(tKVDTableRow& row) const {
    for (const RowEdit& cell : cells) cell(row);
    for (const auto& [column, items] : clicked) {
      auto& set = dynamic_cast<tKVDEnumSet&>(row.Field(column));
      const tKVDEnumItems members = set.Members() ^ items;
      if (members != set.Members()) set.SetMembers(members);
    }
  }
};

// The line text the row has once the edits are made to a working copy of it: a table row takes
// its editor's edits as that text.
std::string EditedText(const tKVDTableRow& row, const TRowEdits& edits) {
  tKVDTableRow copy(row.Table());
  copy.Parse(row.Format());
  edits.MakeOn(copy);
  return copy.Format();
}

// The table row takes the edits, as its editor's working row passes them on.
void TakeEdits(tKVDStructureData& data, int table, int position, const TRowEdits& edits) {
  tKVDTableRow& row = data.Table(table).Row(position);
  row.Parse(EditedText(row, edits));
}

// ---- values --------------------------------------------------------------------------------

// What a typed cell holds, by its field's type.
enum class TValueKind { Integer, Real, Listed };

// A cell of a row editor: its grid (by tag), its row (by code) and its kind of value.
struct TCell {
  int tag;
  int code;
  TValueKind kind;
};

int ColumnOfCode(int code) {
  return code < ItemCodeBase ? code : code / ItemCodeBase - 1;
}

int ItemOfCode(int code) {
  return code % ItemCodeBase - 1;
}

// The choices of a listed cell: its column's list, or the list of its item.
const tStringList* Choices(const tKVDTable& table, int code) {
  const tStringList* list = table.Column(ColumnOfCode(code)).ValueList;
  if (code < ItemCodeBase || !list) return list;
  const int item = ItemOfCode(code);
  return item < list->Count() ? list->ListAt(item) : nullptr;
}

// The kind of value a row of a grid takes; none for a row the run leaves alone.
std::optional<TValueKind> KindOf(const tKVDTable& table, int code) {
  const tKVDFieldClass* type = table.Column(ColumnOfCode(code)).FieldClass;
  const tStringList* choices = Choices(table, code);
  const bool listed = choices && choices->Count() > 0;
  if (code < ItemCodeBase) {
    if (type == &tKVDEnumField::ClassInfo)
      return listed ? std::optional(TValueKind::Listed) : std::nullopt;
    if (type == &tKVDFloatField::ClassInfo) return TValueKind::Real;
    if (type == &tKVDIntField::ClassInfo) return TValueKind::Integer;
    return std::nullopt;
  }
  if (table.RowCount() == 0) return std::nullopt;
  const tKVDField& field = table.Row(0).Field(ColumnOfCode(code));
  if (dynamic_cast<const tKVDFloatList*>(&field)) return TValueKind::Real;
  if (!dynamic_cast<const tKVDIntList*>(&field)) return std::nullopt;
  return listed ? TValueKind::Listed : TValueKind::Integer;
}

// The editable rows of the grids, that take a value of a known kind.
std::vector<TCell> Cells(const std::vector<ValueListEditor*>& grids, const tKVDTable& table,
                         const std::vector<int>& leftAlone) {
  std::vector<TCell> cells;
  for (ValueListEditor* grid : grids) {
    if (grid->isHidden()) continue;
    for (int row = 0; row < grid->rowCount(); ++row) {
      const int code = grid->Code(row);
      if (grid->IsReadOnly(row) || std::count(leftAlone.begin(), leftAlone.end(), code)) continue;
      if (auto kind = KindOf(table, code)) cells.push_back({ControlTag(*grid), code, *kind});
    }
  }
  return cells;
}

// ---- the run -------------------------------------------------------------------------------

// A unit's name in the editor's header: where it is stored, the texts last shown and typed.
struct TName {
  int file;
  const char* suffix;
  const char* edit;
  std::string shown, typed;
};

class TRun {
public:
  TRun(unsigned seed, std::vector<std::string>& log)
      : Seed(seed), Random(seed), Log(log), History(Editor.folder.game) {}

  void Start();
  void Act();
  void SaveAndCompare(const std::string& name);

private:
  TEditorWindow Editor;
  unsigned Seed;
  std::mt19937 Random;
  std::vector<std::string>& Log;
  THistory History;
  int StepNumber = 0;
  QStringList ExpectedMessages;

  std::vector<int> Projectiles;
  std::vector<TCell> ProjectileCells;
  int Projectile = 0;
  TRowEdits ProjectileEdits;

  std::vector<std::string> Troops;
  std::vector<TCell> UnitCells;
  std::vector<int> UnitCheckLists;
  std::string Unit;
  std::vector<std::string> LateUnits;
  TRowEdits UnitEdits;
  std::vector<TName> Names = {{LocUnitNames, "_Singular", "edSingular", {}, {}},
                              {LocUnitNames, "_Plural", "edPlural", {}, {}},
                              {LocUnitDescriptions, "_desc", "edDesc", {}, {}}};

  // The strings page: the file shown, the sub-list chosen, which pages are in front, and the
  // lines of the text page when they were typed into.
  int File = 0;
  std::optional<std::string> SubList;
  bool ListsInFront = true;
  bool TextInFront = true;
  std::optional<std::vector<std::string>> Text;

  // Plain remainders: the standard's distributions differ between libraries.
  int Below(int n) { return static_cast<int>(Random() % static_cast<unsigned>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <class T> const T& AnyOf(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }
  QString Words();
  std::string Integer();
  std::string Real();
  void Note(const std::string& what) {
    Log.push_back("step " + std::to_string(StepNumber) + ": " + what);
  }
  tKVDStructureData& Data() { return History.Data(); }

  // ---- the actions
  void ChooseProjectile();
  void TypeProjectileCell();
  void ChooseUnit();
  void TypeUnitCell();
  void ToggleUnitCheck();
  void TypeUnitName();
  void TypeString();
  void TypeSubListCell();
  void TypeSubListText();
  void ShowAnotherFile();
  void Accept();
  void Drop();
  void Undo();
  void Redo();

  // ---- what they do to the account
  // Types a random value of the cell's kind; the same change of the working row, made
  // through the core, joins the edits.
  void TypeCell(ValueListEditor& grid, const TCell& cell, const tKVDTableRow& current,
                TRowEdits& edits);
  // Before a table page leaves a row: a changed row asks, and gets a random answer.
  std::optional<TAnswer> Ask(bool changed, const QString& question);
  bool ProjectileChanged();
  bool UnitChanged();
  void CommitProjectile();
  void CommitUnit();
  void CommitText();
  void PostEditors();
  void ShowUnitNames();
  void RefreshUnitNames();
  void Push(TStep step);
  void Replay(const TStep& step);
  void ShowFile(int file);
  std::vector<std::string> ChooseSomeSubList(bool text);
  void ChooseSubList(const std::string& name, bool text);
  std::vector<int> SubListFiles();
  std::vector<std::string> SubListsOf(int file);
  std::vector<std::string> Items(int file, const std::string& name);
  int EditableItems(const std::vector<std::string>& items);

  void CheckWindow();
  void CheckRecovery();
  std::string Where() const;
};

QString TRun::Words() {
  static const QString letters =
      QStringLiteral("абвгдежзийклмнопрстуфхцчшщыьэюяАБВГДЕЖЗИКЛМНОПРСТУФЭЮЯabcdefgxyz");
  QString text;
  const int words = 1 + Below(2);
  for (int w = 0; w < words; ++w) {
    if (w > 0) text += ' ';
    const int length = 3 + Below(6);
    for (int i = 0; i < length; ++i) text += letters[Below(static_cast<int>(letters.size()))];
  }
  return text;
}

std::string TRun::Integer() {
  return std::to_string(OneIn(5) ? -1 - Below(999) : Below(30000));
}

std::string TRun::Real() {
  const int fraction = Below(100);
  return std::to_string(Below(5000)) +
         (fraction == 0 ? "" : (fraction < 10 ? ".0" : ".") + std::to_string(fraction));
}

void TRun::Start() {
  const tKVDTable& projectiles = Data().Table(TableProjectiles);
  const int listed = std::min(Data().List(ListProjectileNames).Count(), projectiles.RowCount());
  for (int row = 0; row < listed; ++row) Projectiles.push_back(row);
  ProjectileCells = Cells({&Editor.ProjectileGrid()}, projectiles, {});

  // Troops only, each known by its caption: a unit of another tab would make the list switch
  // tabs, and a caption shared by two would not tell them apart.
  const tKVDTable& units = Data().Table(TableUnits);
  std::map<std::string, int> captions;
  for (int i = 0; i < units.RowCount(); ++i)
    ++captions[Data().StringFile(LocUnitNames).ValueOf(units.RowName(i) + "_Plural")];
  for (int i = 0; i < units.RowCount(); ++i) {
    const std::string key = units.RowName(i);
    if (IsTroop(units.Row(i)) &&
        captions[Data().StringFile(LocUnitNames).ValueOf(key + "_Plural")] == 1)
      Troops.push_back(key);
  }
  Editor.ShowUnits();
  const QList<ValueListEditor*> found = Editor.window.uteMain->findChildren<ValueListEditor*>();
  const std::vector<ValueListEditor*> grids(found.begin(), found.end());
  // The unit's key and class would move it to another name or another tab.
  UnitCells = Cells(grids, units, {ColumnUnitKey, ColumnClass});
  for (CheckListBox* list : Editor.window.uteMain->findChildren<CheckListBox*>())
    if (ControlTag(*list) > 0 && ControlTag(*list) < ItemCodeBase && !list->isHidden())
      UnitCheckLists.push_back(ControlTag(*list));

  Unit = AnyOf(Troops);
  Editor.ChooseUnit(Unit);
  ShowUnitNames();
  Note("start on unit " + Unit);
  CheckWindow();
}

// ---- the actions ---------------------------------------------------------------------------

void TRun::Act() {
  struct TAction {
    int weight;
    void (TRun::*act)();
  };
  static const TAction actions[] = {
      {6, &TRun::ChooseProjectile},
      {8, &TRun::TypeProjectileCell},
      {8, &TRun::ChooseUnit},
      {12, &TRun::TypeUnitCell},
      {5, &TRun::ToggleUnitCheck},
      {6, &TRun::TypeUnitName},
      {8, &TRun::TypeString},
      {6, &TRun::TypeSubListCell},
      {8, &TRun::TypeSubListText},
      {3, &TRun::ShowAnotherFile},
      {7, &TRun::Accept},
      {3, &TRun::Drop},
      {8, &TRun::Undo},
      {5, &TRun::Redo},
  };
  int total = 0;
  for (const TAction& a : actions) total += a.weight;
  int pick = Below(total);
  ++StepNumber;
  ExpectedMessages.clear();
  const qsizetype shown = Editor.dialogs.Messages.size();
  for (const TAction& a : actions) {
    if (pick < a.weight) {
      (this->*a.act)();
      break;
    }
    pick -= a.weight;
  }
  if (QTest::currentTestFailed()) return;
  QCOMPARE(Editor.dialogs.Messages.mid(shown), ExpectedMessages);
  CheckWindow();
}

std::optional<TAnswer> TRun::Ask(bool changed, const QString& question) {
  if (!changed) return std::nullopt;
  const TAnswer answer = static_cast<TAnswer>(Below(3));
  Editor.dialogs.Answers = {answer};
  ExpectedMessages << question;
  static const char* const names[] = {"Yes", "No", "Cancel"};
  Note(std::string("  answered ") + names[static_cast<int>(answer)]);
  return answer;
}

void TRun::ChooseProjectile() {
  const int target = AnyOf(Projectiles);
  Note("choose projectile " + std::to_string(target));
  const std::optional<TAnswer> answer =
      Ask(target != Projectile && ProjectileChanged(), ProjectileQuestion);
  Editor.ChooseProjectile(target);
  if (target == Projectile || answer == TAnswer::Cancel) return;
  if (answer == TAnswer::Yes) CommitProjectile();
  ProjectileEdits = {};
  Projectile = target;
}

void TRun::TypeProjectileCell() {
  Editor.ShowProjectiles();
  const TCell& cell = AnyOf(ProjectileCells);
  TypeCell(Editor.ProjectileGrid(), cell, Data().Table(TableProjectiles).Row(Projectile),
           ProjectileEdits);
}

void TRun::ChooseUnit() {
  // Often one edited lately: what a page keeps of a row shows when it comes back to it.
  const std::string target = OneIn(2) && !LateUnits.empty() ? AnyOf(LateUnits) : AnyOf(Troops);
  Note("choose unit " + target);
  const std::optional<TAnswer> answer = Ask(target != Unit && UnitChanged(), UnitQuestion);
  Editor.ChooseUnit(target);
  if (target == Unit || answer == TAnswer::Cancel) return;
  // Unchanged, the row has only its names to store, and stores them without asking.
  if (answer != TAnswer::No) CommitUnit();
  UnitEdits = {};
  if (std::count(LateUnits.begin(), LateUnits.end(), Unit) == 0) LateUnits.push_back(Unit);
  if (LateUnits.size() > 3) LateUnits.erase(LateUnits.begin());
  Unit = target;
  ShowUnitNames();
}

void TRun::TypeUnitCell() {
  const TCell& cell = AnyOf(UnitCells);
  TypeCell(Editor.UnitGrid(cell.tag), cell,
           Data().Table(TableUnits).Row(UnitPosition(Data(), Unit)), UnitEdits);
}

void TRun::ToggleUnitCheck() {
  const int tag = AnyOf(UnitCheckLists);
  CheckListBox& list = Editor.UnitCheckList(tag);
  if (list.Count() == 0) return;
  const int i = Below(list.Count());
  const int ordinal = list.Ordinal(i);
  Note("toggle item " + std::to_string(ordinal) + " of unit column " + std::to_string(tag - 1));
  QVERIFY(ordinal >= 0 && ordinal < static_cast<int>(tKVDEnumItems().size()));
  // As a click on its box does.
  ClickCheck(list, i, !list.IsChecked(i));
  UnitEdits.clicked[tag - 1].flip(static_cast<size_t>(ordinal));
}

void TRun::TypeUnitName() {
  TName& name = Names[static_cast<size_t>(Below(static_cast<int>(Names.size())))];
  const QString text = Words();
  Note(std::string("type unit name ") + name.edit + " \"" + text.toStdString() + "\"");
  Retype(Editor.UnitName(name.edit), text);
  name.typed = FromQt(text);
}

void TRun::TypeString() {
  const int file = Below(Data().StringFileCount());
  tStringList rows;
  Data().StringFile(file).Filter(rows, "", "");
  std::map<std::string, int> uses;
  for (int i = 0; i < rows.Count(); ++i) ++uses[std::string(rows.NameAt(i))];
  std::vector<std::string> keys;
  for (const auto& [key, count] : uses)
    if (count == 1) keys.push_back(key);
  if (keys.empty()) return;
  const std::string key = AnyOf(keys);
  const QString text = Words();
  Note("type string " + std::to_string(file) + "/" + key + " \"" + text.toStdString() + "\"");
  ShowFile(file);
  ValueListEditor& grid = Editor.StringGrid();
  ListsInFront = false;
  const std::string before = Data().StringFile(file).ValueOf(key);
  EnterValue(grid, RowOfKey(grid, ToQt(key)), text);
  const std::string value = FromQt(text);
  if (value == before) return;
  Push({"string " + key,
        [file, key, value](tKVDStructureData& d) { d.StringFile(file).SetValue(key, value); },
        std::nullopt, std::nullopt, TStringPlace{file, key, false}});
}

void TRun::TypeSubListCell() {
  const std::vector<std::string> items = ChooseSomeSubList(false);
  if (EditableItems(items) == 0) return;
  const int row = Below(EditableItems(items));
  const QString text = Words();
  Note("type item " + std::to_string(row) + " of " + *SubList + " \"" + text.toStdString() + "\"");
  EnterValue(Editor.SubListGrid(), row, text);
  const std::string value = FromQt(text);
  // The text page shows the typed item too, among the lines typed there.
  if (Text) (*Text)[static_cast<size_t>(row)] = value;
  if (value == items[static_cast<size_t>(row)]) return;
  const int file = File;
  const std::string name = *SubList;
  Push({"item of " + name,
        [file, name, row, value](tKVDStructureData& d) {
          d.StringFile(file).SubListNamed(name)->SetItem(row, value);
        },
        std::nullopt, std::nullopt, TStringPlace{file, name, true}});
}

void TRun::TypeSubListText() {
  const std::vector<std::string> items = ChooseSomeSubList(true);
  if (EditableItems(items) == 0) return;
  const int line = Below(EditableItems(items));
  const QString text = Words();
  Note("type line " + std::to_string(line) + " of " + *SubList + " \"" + text.toStdString() + "\"");
  Editor.TypeSubListLine(line, text);
  if (!Text) Text = items;
  (*Text)[static_cast<size_t>(line)] = FromQt(text);
}

void TRun::ShowAnotherFile() {
  const int file = Below(Data().StringFileCount());
  Note("show string file " + std::to_string(file));
  ShowFile(file);
}

void TRun::Accept() {
  Note("F2");
  Editor.window.actPost->trigger();
  PostEditors();
}

void TRun::Drop() {
  Note("Ctrl+F2");
  Editor.window.actCancel->trigger();
  ProjectileEdits = {};
  UnitEdits = {};
  ShowUnitNames();
  Text.reset();
}

// With no step to undo or redo the action is disabled, and leaves the pending edits alone.
void TRun::Undo() {
  Note("undo");
  Editor.window.actUndo->trigger();
  if (History.Index() == 0) return;
  PostEditors();
  Replay(*History.Undo());
}

// Pending edits committed first make a new step, which drops the steps there were to redo.
void TRun::Redo() {
  Note("redo");
  Editor.window.actRedo->trigger();
  if (History.Index() == History.Count()) return;
  PostEditors();
  if (const TStep* step = History.Redo()) Replay(*step);
}

// ---- the account ---------------------------------------------------------------------------

void TRun::TypeCell(ValueListEditor& grid, const TCell& cell, const tKVDTableRow& current,
                    TRowEdits& edits) {
  const tKVDTable& table = current.Table();
  const int row = RowOfCode(grid, cell.code);
  const int column = ColumnOfCode(cell.code);
  const int item = ItemOfCode(cell.code);
  const bool whole = cell.code < ItemCodeBase;
  QString typed;
  RowEdit edit;
  if (cell.kind == TValueKind::Listed) {
    const int choice = Below(Choices(table, cell.code)->Count());
    const std::optional<QString> text = grid.PickText(row, choice);
    // An entry that another of the same text hides cannot be typed.
    if (!text || text->isEmpty() || grid.PickOrdinal(row, *text) != choice) return;
    typed = *text;
    if (whole)
      edit = [column, choice](tKVDTableRow& r) { r.Field(column).SetIntValue(choice); };
    else
      edit = [column, item, choice](tKVDTableRow& r) {
        dynamic_cast<tKVDIntList&>(r.Field(column)).SetItem(item, choice);
      };
  } else {
    const bool integer = cell.kind == TValueKind::Integer;
    const std::string text = integer ? Integer() : Real();
    typed = QString::fromStdString(text);
    if (whole)
      edit = [column, text](tKVDTableRow& r) { r.Field(column).SetText(text); };
    else if (integer)
      edit = [column, item, text](tKVDTableRow& r) {
        dynamic_cast<tKVDIntList&>(r.Field(column)).SetItem(item, StrToInt(text));
      };
    else
      edit = [column, item, text](tKVDTableRow& r) {
        dynamic_cast<tKVDFloatList&>(r.Field(column)).SetRealItem(item, StrToFloat(text));
      };
  }
  Note("type cell " + std::to_string(cell.code) + " of grid " + std::to_string(cell.tag) + " \"" +
       typed.toStdString() + "\"");
  // A drop-down given back the entry it shows is not edited.
  const bool same = cell.kind == TValueKind::Listed && grid.Value(row) == typed;
  EnterValue(grid, row, typed);
  if (!same) edits.cells.push_back(edit);
}

bool TRun::ProjectileChanged() {
  const tKVDTableRow& row = Data().Table(TableProjectiles).Row(Projectile);
  return EditedText(row, ProjectileEdits) != row.Format();
}

bool TRun::UnitChanged() {
  const tKVDTableRow& row = Data().Table(TableUnits).Row(UnitPosition(Data(), Unit));
  return EditedText(row, UnitEdits) != row.Format();
}

void TRun::CommitProjectile() {
  const TRowEdits edits = std::exchange(ProjectileEdits, {});
  const tKVDTableRow& row = Data().Table(TableProjectiles).Row(Projectile);
  if (EditedText(row, edits) == row.Format()) return;
  const int position = Projectile;
  Push(
      {"projectile " + std::to_string(position),
       [position, edits](tKVDStructureData& d) { TakeEdits(d, TableProjectiles, position, edits); },
       position, std::nullopt, std::nullopt});
}

// The unit's row and the names typed in its header, as one step.
void TRun::CommitUnit() {
  const TRowEdits edits = std::exchange(UnitEdits, {});
  const int position = UnitPosition(Data(), Unit);
  const tKVDTableRow& row = Data().Table(TableUnits).Row(position);
  const bool rowChanged = EditedText(row, edits) != row.Format();
  std::vector<TStringPlace> names;
  std::vector<std::string> texts;
  for (const TName& name : Names)
    if (name.typed != name.shown) {
      names.push_back({name.file, Unit + name.suffix, false});
      texts.push_back(name.typed);
    }
  if (!rowChanged && names.empty()) return;
  TStep step{"unit " + Unit,
             [position, edits, rowChanged, names, texts](tKVDStructureData& d) {
               if (rowChanged) TakeEdits(d, TableUnits, position, edits);
               for (size_t i = 0; i < names.size(); ++i)
                 d.StringFile(names[i].file).SetValue(names[i].name, texts[i]);
             },
             std::nullopt, std::nullopt, std::nullopt};
  if (rowChanged) step.unit = Unit;
  if (!names.empty()) step.strings = names.front();
  Push(std::move(step));
}

// The text page is committed only while it is in front.
void TRun::CommitText() {
  if (!ListsInFront || !TextInFront || !SubList || !Text) return;
  const std::vector<std::string> lines = *std::exchange(Text, std::nullopt);
  if (lines == Items(File, *SubList)) return;
  const int file = File;
  const std::string name = *SubList;
  Push({"text of " + name,
        [file, name, lines](tKVDStructureData& d) {
          tStringList& items = *d.StringFile(file).SubListNamed(name);
          for (size_t i = 0; i < lines.size(); ++i) items.SetItem(static_cast<int>(i), lines[i]);
        },
        std::nullopt, std::nullopt, TStringPlace{file, name, true}});
}

// In the order of the pages: projectiles, units, strings.
void TRun::PostEditors() {
  CommitProjectile();
  CommitUnit();
  CommitText();
}

void TRun::ShowUnitNames() {
  for (TName& name : Names)
    name.shown = name.typed = Data().StringFile(name.file).ValueOf(Unit + name.suffix);
}

// After the string files changed: a name the user did not change shows what its file holds.
void TRun::RefreshUnitNames() {
  for (TName& name : Names) {
    const std::string stored = Data().StringFile(name.file).ValueOf(Unit + name.suffix);
    if (name.typed == name.shown) name.typed = stored;
    name.shown = stored;
  }
}

void TRun::Push(TStep step) {
  Note("  step " + std::to_string(History.Index() + 1) + ": " + step.what);
  History.Push(std::move(step));
  RefreshUnitNames();
}

// Undone or redone, a step is brought into view on every page it changed.
void TRun::Replay(const TStep& step) {
  Note("  replayed " + step.what);
  RefreshUnitNames();
  if (step.projectile) Projectile = *step.projectile;
  if (step.unit) {
    Unit = *step.unit;
    ShowUnitNames();
  }
  if (!step.strings) return;
  const TStringPlace& place = *step.strings;
  File = place.file;
  Text.reset();
  SubList.reset();
  if (place.subList) {
    SubList = place.name;
    ListsInFront = true;
    return;
  }
  tStringList found;
  Data().StringFile(File).Filter(found, place.name, "");
  for (int i = 0; i < found.Count(); ++i)
    if (found.NameAt(i) == place.name) ListsInFront = false;
}

void TRun::ShowFile(int file) {
  Editor.ShowStringFile(file);
  if (file == File) return;
  File = file;
  SubList.reset();
  Text.reset();
}

// Shows a sub-list, often the one shown already, on its grid or its text page; its items.
std::vector<std::string> TRun::ChooseSomeSubList(bool text) {
  const std::vector<int> files = SubListFiles();
  ShowFile(OneIn(2) && std::count(files.begin(), files.end(), File) ? File : AnyOf(files));
  ChooseSubList(SubList && OneIn(2) ? *SubList : AnyOf(SubListsOf(File)), text);
  return Items(File, *SubList);
}

void TRun::ChooseSubList(const std::string& name, bool text) {
  Editor.ChooseSubList(name, text ? "tsMemo" : "tsValueList");
  ListsInFront = true;
  TextInFront = text;
  if (SubList == name) return;
  SubList = name;
  Text.reset();
}

std::vector<int> TRun::SubListFiles() {
  std::vector<int> files;
  for (int f = 0; f < Data().StringFileCount(); ++f)
    if (!SubListsOf(f).empty()) files.push_back(f);
  return files;
}

std::vector<std::string> TRun::SubListsOf(int file) {
  std::vector<std::string> names;
  const tKVDLocalisation& strings = Data().StringFile(file);
  for (int i = 0; i < strings.Count(); ++i)
    if (strings.SubListAt(i)) names.emplace_back(strings.NameAt(i));
  return names;
}

std::vector<std::string> TRun::Items(int file, const std::string& name) {
  return ItemsOf(*Data().StringFile(file).SubListNamed(name));
}

// A final empty item cannot be edited: the grid shows it read-only.
int TRun::EditableItems(const std::vector<std::string>& items) {
  const int count = static_cast<int>(items.size());
  return count > 0 && items.back().empty() ? count - 1 : count;
}

// ---- checks --------------------------------------------------------------------------------

std::string TRun::Where() const {
  return "seed " + std::to_string(Seed) + ", step " + std::to_string(StepNumber) + ": ";
}

void TRun::CheckWindow() {
  QVERIFY2(Editor.dialogs.Answers.empty(), (Where() + "a question was not asked").c_str());
  QCOMPARE(static_cast<size_t>(Editor.window.History().Stack().index()), History.Index());
  QCOMPARE(static_cast<size_t>(Editor.window.History().Stack().count()), History.Count());
  QCOMPARE(Editor.window.windowTitle().startsWith('*'), !History.Clean());
}

// The patch kept against a crash holds every committed step: applied to the game data, it gives
// what a patch the core makes of the account gives (a patch spells numbers its own way). With
// nothing unsaved there is none.
void TRun::CheckRecovery() {
  const std::filesystem::path recovery = Editor.window.RecoveryFile();
  if (History.Clean()) {
    QVERIFY2(!std::filesystem::exists(recovery), (Where() + "a recovery patch is left").c_str());
    return;
  }
  QVERIFY2(std::filesystem::exists(recovery), (Where() + "no recovery patch").c_str());
  const std::filesystem::path root =
      Editor.folder.root / ("recovery-" + std::to_string(StepNumber));
  const std::filesystem::path account = root / "account.kvt";
  {
    std::filesystem::create_directories(root);
    tIniProfile patch(account, tIniProfile::tStartEmpty{});
    Data().MakePatch(Editor.folder.game, patch);
  }
  for (const auto& [patch, folder] : {std::pair(recovery, "recovered"), {account, "expected"}}) {
    auto data = CoreData(Editor.folder.game);
    data->LoadPatch(patch);
    data->SaveDirectory(root / folder);
  }
  const std::string difference = FolderDifference(root / "recovered", root / "expected");
  QVERIFY2(difference.empty(), (Where() + "the recovery patch differs:\n" + difference).c_str());
}

void TRun::SaveAndCompare(const std::string& name) {
  Note("save as " + name);
  CheckRecovery();
  if (QTest::currentTestFailed()) return;
  const qsizetype shown = Editor.dialogs.Messages.size();
  const std::filesystem::path saved = Editor.SaveDataAs(name);
  PostEditors();
  History.Saved();
  QCOMPARE(Editor.dialogs.Messages.mid(shown), QStringList());
  const std::filesystem::path expected = Editor.folder.root / (name + "-expected");
  History.SaveExpected(expected);
  const std::string difference = FolderDifference(saved, expected);
  QVERIFY2(difference.empty(), (Where() + "the saved folder differs:\n" + difference).c_str());
  CheckWindow();
}

} // namespace

class RandomEditsTest : public QObject {
  Q_OBJECT

  const unsigned Seed = EnvironmentOr("VORKANT_RANDOM_SEED", DefaultSeed);
  std::vector<std::string> Log;

private slots:
  void cleanup() {
    if (!QTest::currentTestFailed()) return;
    qWarning("seed %u; the steps before the failure:", Seed);
    for (size_t i = Log.size() > 40 ? Log.size() - 40 : 0; i < Log.size(); ++i)
      qWarning("  %s", Log[i].c_str());
  }

  void randomEditsEndAsTheAccountSays() {
    const int steps = static_cast<int>(EnvironmentOr("VORKANT_RANDOM_STEPS", DefaultSteps));
    // Also for a failure that ends the program before cleanup.
    qInfo("seed %u, %d steps", Seed, steps);
    TRun run(Seed, Log);
    run.Start();
    for (int i = 1; i <= steps && !QTest::currentTestFailed(); ++i) {
      run.Act();
      if ((i % StepsBetweenSaves == 0 || i == steps) && !QTest::currentTestFailed())
        run.SaveAndCompare("saved-" + std::to_string(i));
    }
  }
};

QTEST_MAIN(RandomEditsTest)
#include "RandomEditsTest.moc"
