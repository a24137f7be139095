#include "EditorWindow.h"

#include "CheckListBox.h"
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
#include <fstream>

namespace vorkant {
namespace {

// Makes the pages holding a control the shown ones, so that it can be edited.
void Reveal(QWidget& control) {
  for (QWidget* w = &control; w->parentWidget(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
      if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
        pages->setCurrentWidget(w);
}

void ChooseItem(QTreeWidget& list, const std::function<bool(const QTreeWidgetItem&)>& wanted,
                const char* what) {
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (wanted(*list.topLevelItem(i))) return list.setCurrentItem(list.topLevelItem(i));
  qFatal("%s is not listed", what);
}

} // namespace

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).generic_string()] =
          ReadAll(entry.path());
  return files;
}

std::filesystem::path DemoGame() {
  return VORKANT_DATA "/demo-game";
}

std::unique_ptr<tKVDStructureData> CoreData(const std::filesystem::path& folder) {
  auto data = std::make_unique<tKVDStructureData>(VORKANT_DATA "/kvdstruc.ini");
  data->LoadDirectory(folder);
  return data;
}

ProgramFolder::ProgramFolder(bool withStandard, const std::string& settingsName) {
  std::filesystem::copy_file(VORKANT_DATA "/kvdstruc.ini", root / "kvdstruc.ini");
  std::filesystem::copy(DemoGame(), game, std::filesystem::copy_options::recursive);
  if (withStandard)
    std::filesystem::copy(DemoGame(), root / "Standard", std::filesystem::copy_options::recursive);
  WriteAll(root / settingsName, "[Directories]\r\nGame=" + game.string() + "\r\n");
}

TEditorWindow::TEditorWindow() {
  if (!window.FormCreate()) qFatal("the editor does not start");
  window.resize(1300, 800);
  window.show();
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
  const int tab = IsTroop(unit) ? 0 : UnitClass(unit) == ClassShip ? 1 : 2;
  In<QTabBar>(*window.uteMain, "tcUnits").setCurrentIndex(tab);
  const QString caption = ToQt(
      UnitText(*window.Data(), key, tab == 0 ? tUnitText::Plural : tUnitText::Singular));
  ChooseItem(
      In<QTreeWidget>(*window.uteMain, "lvUnits"),
      [&](const QTreeWidgetItem& item) { return item.text(0) == caption; }, key.c_str());
}

// A control of the unit editor by its tag (a sheet may carry the same tag as its control).
template <class T> T& TaggedUnitControl(const TfmMain& window, int tag) {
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
  dialogs.Folders.push_back(folder.Path(name));
  window.actSaveDataAs->trigger();
  return folder.root / name;
}

} // namespace vorkant
