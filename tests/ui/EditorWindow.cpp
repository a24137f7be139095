/*
 * Drives the real main window for tests and compares data folders byte by byte. Most page helpers
 * bring their page to the front, then look a control up by name or tag and return it by reference,
 * or select a row in its list. SubListGrid, SubListText and TypeSubListLine switch no page, so
 * ChooseSubList has to come before them. A unit, row, string file or control that is not found
 * ends the process through qFatal, so callers get no failure value to check.
 */
#include "EditorWindow.h"

#include "CheckListBox.h"
#include "Codec.h"
#include "GridTyping.h"
#include "LocEditFrame.h"
#include "PTEFrame.h"
#include "ProjEditFrame.h"
#include "QtText.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "UnitEditFrame.h"
#include "ValueListEditor.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace vorkant {
namespace {

// Makes the pages holding a control the shown ones, so that it can be edited.
void Reveal(QWidget& control) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page is the widget whose parent is
  // that stack and whose grandparent is the tab widget. The climb goes on to the top, which also
  // switches the outer tab widgets when they are nested.
  for (QWidget* w = &control; w->parentWidget(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
      if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
        pages->setCurrentWidget(w);
}

void ChooseItem(QTreeWidget& list, const std::function<bool(const QTreeWidgetItem&)>& wanted,
                const char* what) {
  // Only top-level items are looked at, and the first match wins.
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (wanted(*list.topLevelItem(i))) return list.setCurrentItem(list.topLevelItem(i));
  qFatal("%s is not listed", what);
}

// A line of a data file as a person reads it.
std::string Readable(const std::string& win1251) {
  try {
    return Win1251ToUtf8(win1251);
  } catch (const std::exception&) {
    // Bytes that cannot be converted are shown raw, so that the exception does not take the place
    // of the difference report.
    return win1251;
  }
}

// Where two versions of a file part: the first line that is not the same in both, from a little
// before the first character that differs.
std::string FirstDifferentLine(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), b(expected);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    // getline drops only the line feed, so a carriage return in one text alone counts as a
    // differing line. What is left for this result is a last line feed that one text lacks, as in
    // "a\n" against "a".
    if (!moreA && !moreB) return "the same lines, other line ends";
    // A failed getline can leave the previous line in the string, so equal text alone would hide
    // that one file has ended.
    if (moreA == moreB && lineA == lineB) continue;
    if (!moreA) lineA = "<end>";
    if (!moreB) lineB = "<end>";
    // The four-iterator mismatch stops at the end of the shorter line, so when one line begins the
    // other, part is the shorter length.
    const size_t part =
        std::mismatch(lineA.begin(), lineA.end(), lineB.begin(), lineB.end()).first - lineA.begin();
    // Up to 40 bytes of context are kept: a difference at index 100 gives from = 60, reported as
    // character 61, with an excerpt of at most 120 bytes.
    const size_t from = part > 40 ? part - 40 : 0;
    auto excerpt = [from](const std::string& text) {
      return Readable(text.substr(std::min(from, text.size()), 120));
    };
    return "line " + std::to_string(line) + ", from character " + std::to_string(from + 1) +
           ": \"" + excerpt(lineA) + "\", expected \"" + excerpt(lineB) + "\"";
  }
}

} // namespace

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are stored. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the function returns. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  // Only regular files are entered, so an empty subfolder makes no difference to a comparison.
  // Generic paths use forward slashes on every platform.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).generic_string()] =
          ReadAll(entry.path());
  return files;
}

std::string FolderDifference(const std::filesystem::path& actual,
                             const std::filesystem::path& expected) {
  const auto a = FolderBytes(actual);
  const auto b = FolderBytes(expected);
  std::string differences;
  for (const auto& [name, bytes] : b) {
    auto found = a.find(name);
    if (found == a.end())
      differences += name + ": missing\n";
    else if (found->second != bytes)
      differences += name + ": " + FirstDifferentLine(found->second, bytes) + "\n";
  }
  for (const auto& [name, bytes] : a)
    if (!b.count(name)) differences += name + ": not expected\n";
  return differences;
}

std::filesystem::path DemoGame() {
  return VORKANT_DATA "/demo-game";
}

std::unique_ptr<tKVDStructureData> CoreData(const std::filesystem::path& folder) {
  // The structure description is read from the source data, not from the copy in a ProgramFolder,
  // so edits to that copy do not affect this data.
  auto data = std::make_unique<tKVDStructureData>(VORKANT_DATA "/kvdstruc.ini");
  data->LoadDirectory(folder);
  return data;
}

int StringFileOf(const tKVDStructureData& data, const char* caption) {
  // The caption is given in UTF-8 and looked up in Windows-1251.
  int i = data.List(ListStringFiles).IndexOfName(Utf8ToWin1251(caption));
  if (i < 0) qFatal("no string file %s", caption);
  return i;
}

int UnitPosition(const tKVDStructureData& data, const std::string& key) {
  const tKVDTable& units = data.Table(TableUnits);
  for (int i = 0; i < units.RowCount(); ++i)
    if (units.RowName(i) == key) return i;
  qFatal("no unit %s", key.c_str());
}

// Members are initialised in the order of their declaration: root needs temp, and game needs root.
// The temporary folder is deleted along with temp, so paths into it must not outlive this object.
ProgramFolder::ProgramFolder(bool withStandard, const std::string& settingsName)
    : temp(std::make_unique<QTemporaryDir>()), root(temp->path().toStdString()),
      game(root / "game") {
  std::filesystem::copy_file(VORKANT_DATA "/kvdstruc.ini", root / "kvdstruc.ini");
  std::filesystem::copy(DemoGame(), game, std::filesystem::copy_options::recursive);
  if (withStandard)
    std::filesystem::copy(DemoGame(), root / "Standard", std::filesystem::copy_options::recursive);
  WriteAll(root / settingsName, "[Directories]\r\nGame=" + game.string() + "\r\n");
}

ProgramFolder::ProgramFolder(const std::filesystem::path& existing)
    : root(existing), game(existing / "game") {}

TEditorWindow::TEditorWindow() {
  Start();
}

TEditorWindow::TEditorWindow(const std::filesystem::path& existing,
                             std::deque<TAnswer> startAnswers)
    : folder(existing) {
  // The answers are queued before Start because FormCreate may already ask for them.
  dialogs.Answers = std::move(startAnswers);
  Start();
}

void TEditorWindow::Start() {
  if (!window.FormCreate()) qFatal("the editor does not start");
  window.resize(1300, 800);
  window.show();
  // Keyboard focus depends on the window being active, so typing must not begin earlier.
  if (!QTest::qWaitForWindowActive(&window)) qFatal("the window does not become active");
}

// ---- the units page

void TEditorWindow::ShowUnits() {
  window.Pages()->setCurrentWidget(window.uteMain);
}

void TEditorWindow::ChooseUnit(const std::string& key) {
  ShowUnits();
  const tKVDTable& units = window.Data()->Table(TableUnits);
  int position = 0;
  while (position < units.RowCount() && units.RowName(position) != key) ++position;
  if (position == units.RowCount()) qFatal("no unit %s", key.c_str());
  const tKVDTableRow& unit = units.Row(position);
  // Troops are on tab 0, ships on tab 1 and other units on tab 2. A ship fails IsTroop, matches
  // ClassShip and so gets tab 1 and its singular name, while a troop is sought by its plural name.
  const int tab = IsTroop(unit) ? 0 : UnitClass(unit) == ClassShip ? 1 : 2;
  In<QTabBar>(*window.uteMain, "tcUnits").setCurrentIndex(tab);
  const QString caption =
      ToQt(UnitText(*window.Data(), key, tab == 0 ? tUnitText::Plural : tUnitText::Singular));
  ChooseItem(
      In<QTreeWidget>(*window.uteMain, "lvUnits"),
      [&](const QTreeWidgetItem& item) { return item.text(0) == caption; }, key.c_str());
}

// A control of the unit editor by its tag (a sheet may carry the same tag as its control).
template <class T> T& TaggedUnitControl(const TfmMain& window, int tag) {
  // Searching by type as well as tag passes over a sheet that shares the tag.
  for (T* control : window.uteMain->findChildren<T*>())
    if (ControlTag(*control) == tag) {
      Reveal(*control);
      return *control;
    }
  qFatal("no unit control tagged %d", tag);
}

ValueListEditor& TEditorWindow::UnitGrid(int tag) {
  ShowUnits();
  return TaggedUnitControl<ValueListEditor>(window, tag);
}

QLineEdit& TEditorWindow::UnitName(const char* edit) {
  ShowUnits();
  return In<QLineEdit>(*window.uteMain, edit);
}

CheckListBox& TEditorWindow::UnitCheckList(int tag) {
  ShowUnits();
  return TaggedUnitControl<CheckListBox>(window, tag);
}

// ---- the missile weapons page

void TEditorWindow::ShowProjectiles() {
  window.Pages()->setCurrentWidget(window.pteMain);
}

void TEditorWindow::ChooseProjectile(int row) {
  ShowProjectiles();
  ChooseItem(
      In<QTreeWidget>(*window.pteMain, "lvProjectiles"),
      [&](const QTreeWidgetItem& item) { return item.data(0, Qt::UserRole).toInt() == row; },
      "the projectile");
}

ValueListEditor& TEditorWindow::ProjectileGrid() {
  ShowProjectiles();
  return In<TProjectileEditor>(*window.pteMain, "peMain").Grid();
}

// ---- the strings page

void TEditorWindow::ShowStrings() {
  window.Pages()->setCurrentWidget(window.leMain);
}

void TEditorWindow::ShowStringFile(int file) {
  ShowStrings();
  In<QTabBar>(*window.leMain, "tcMain").setCurrentIndex(file);
}

ValueListEditor& TEditorWindow::StringGrid() {
  ShowStrings();
  // Needed because ChooseSubList leaves pcMain on its other page.
  In<QTabWidget>(*window.leMain, "pcMain")
      .setCurrentWidget(&In<QWidget>(*window.leMain, "tsStrings"));
  return In<ValueListEditor>(*window.leMain, "vleStrings");
}

void TEditorWindow::ChooseSubList(const std::string& name, const char* subListPage) {
  ShowStrings();
  In<QTabWidget>(*window.leMain, "pcMain")
      .setCurrentWidget(&In<QWidget>(*window.leMain, "tsLists"));
  In<QTabWidget>(*window.leMain, "pcSubList")
      .setCurrentWidget(&In<QWidget>(*window.leMain, subListPage));
  const QString caption = ToQt(name);
  ChooseItem(
      In<QTreeWidget>(*window.leMain, "lvLists"),
      [&](const QTreeWidgetItem& item) { return item.text(0) == caption; }, name.c_str());
}

ValueListEditor& TEditorWindow::SubListGrid() {
  return In<ValueListEditor>(*window.leMain, "vleSubList");
}

QPlainTextEdit& TEditorWindow::SubListText() {
  return In<QPlainTextEdit>(*window.leMain, "memoSubList");
}

void TEditorWindow::TypeSubListLine(int line, const QString& text) {
  QPlainTextEdit& memo = SubListText();
  QTextCursor cursor(memo.document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  memo.setFocus();
  TypeText(memo, text);
}

std::filesystem::path TEditorWindow::SaveDataAs(const std::string& name) {
  // The folder is queued first, since trigger runs the action at once and its dialog needs the
  // answer.
  dialogs.Folders.push_back(folder.Path(name));
  window.actSaveDataAs->trigger();
  return folder.root / name;
}

} // namespace vorkant
