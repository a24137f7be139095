#pragma once
// The editor as a user meets it: a program folder with the demo game, the main window started on
// it and shown, and the controls of its pages reached by name, so that tests edit through the
// widgets and read the files back.

#include "MainForm.h"
#include "TestDialogs.h"

#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;

namespace vorkant {

class CheckListBox;
class ValueListEditor;

std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);
// Every file under the folder by its path relative to it, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder);
// The files the two folders do not hold alike (missing, extra, other bytes, with the first line
// that differs); empty when they hold the same files with the same bytes.
std::string FolderDifference(const std::filesystem::path& actual,
                             const std::filesystem::path& expected);

// A program folder with the structure description, a game folder and a settings file.
struct ProgramFolder {
  std::unique_ptr<QTemporaryDir> temp; // none for a folder made by another process
  std::filesystem::path root;
  std::filesystem::path game;

  explicit ProgramFolder(bool withStandard = true, const std::string& settingsName = "Vorkant.INI");
  // A program folder made already: used where it is and left in place.
  explicit ProgramFolder(const std::filesystem::path& existing);
  QString Path(const std::string& name) const {
    return QString::fromStdString((root / name).string());
  }
};

// The main window started on the demo game, shown and active.
struct TEditorWindow {
  ProgramFolder folder;
  TTestDialogs dialogs;
  TfmMain window{folder.root, {}};

  TEditorWindow();
  // Started on a program folder made already; startAnswers answer the questions of start-up.
  explicit TEditorWindow(const std::filesystem::path& existing,
                         std::deque<TAnswer> startAnswers = {});

  // A control by its name among the children of a page (names repeat across pages).
  template <class T> static T& In(const QWidget& page, const char* name) {
    T* child = page.findChild<T*>(QLatin1String(name));
    if (!child) qFatal("no control %s", name);
    return *child;
  }

  // ---- the units page
  void ShowUnits();
  // Selects the unit in the list as a click does; the question it may ask is answered from the
  // dialogs' queue.
  void ChooseUnit(const std::string& key);
  // The unit editor's grid that holds a column (or a parameter item) row of that caption.
  ValueListEditor& UnitGrid(int tag);
  QLineEdit& UnitName(const char* edit);
  CheckListBox& UnitCheckList(int tag);

  // ---- the missile weapons page
  void ShowProjectiles();
  void ChooseProjectile(int row);
  ValueListEditor& ProjectileGrid();

  // ---- the strings page
  void ShowStrings();
  void ShowStringFile(int file);
  ValueListEditor& StringGrid();
  // The sub-list chosen, shown on the page named (tsValueList or tsMemo).
  void ChooseSubList(const std::string& name, const char* subListPage);
  ValueListEditor& SubListGrid();
  QPlainTextEdit& SubListText();
  // Replaces the text of a line of the sub-list's text page, typing it.
  void TypeSubListLine(int line, const QString& text);

  // Saves the data into a new folder of the program folder through "Сохранить настройки как...".
  std::filesystem::path SaveDataAs(const std::string& name);

private:
  void Start();
};

// A data set of the demo game as the core loads it, for the expected outcome of edits.
std::unique_ptr<tKVDStructureData> CoreData(const std::filesystem::path& folder);
std::filesystem::path DemoGame();
// The string file of that caption (a tab of the strings page).
int StringFileOf(const tKVDStructureData& data, const char* caption);
// The position of the unit of that key in the unit table.
int UnitPosition(const tKVDStructureData& data, const std::string& key);

} // namespace vorkant
