// The units page on the demo game and on a generated game of 10,000 units: opening the page,
// rebuilding the troop list, sorting it by rating, which computes each rating once before the
// sort, and changing a rating option, which shows the list's values and the chart anew; and a step
// of the main window's history undone and redone on the demo game. Run on the offscreen platform
// unless another is chosen.
#include "CheckListBox.h"
#include "KVDEdits.h"
#include "KVDStruc.h"
#include "MainForm.h"
#include "TextFile.h"
#include "UTEFrame.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <map>
#include <memory>

using namespace vorkant;

namespace {

constexpr int DemoUnits = 176;
constexpr int AllClasses = 15;
constexpr int RatingColumn = 6;

// Where the rows of a table file end: after the line of its last row, before the empty line that
// ends the table, behind which the game reads nothing.
size_t RowsEnd(const std::string& file, const std::string& lastRowName) {
  const size_t lastRow = file.rfind("\n" + lastRowName + "\t");
  const size_t end = file.find("\r\n\r\n", lastRow);
  return end == std::string::npos ? file.size() : end + 2;
}

// A copy of the demo game whose unit table repeats the demo rows under new names, with their
// names in the string file, up to the count. The new names sort after every demo name, so the
// demo's references to units keep their ordinals.
class TGeneratedGame {
public:
  explicit TGeneratedGame(int count) {
    const std::filesystem::path demo = VORKANT_DATA "/demo-game";
    std::filesystem::copy(demo, Path(), std::filesystem::copy_options::recursive);
    tKVDStructureData data(VORKANT_DATA "/kvdstruc.ini");
    data.LoadDirectory(demo);
    const tKVDTable& units = data.Table(TableUnits);
    std::string table = units.FormatFile();
    std::string rows;
    std::string strings = ReadFileBytes(data.StringFilePath(Path(), LocUnitNames));
    for (int n = units.RowCount(); n < count; ++n) {
      const tKVDTableRow& model = units.Row(n % units.RowCount());
      const std::string key = model.Field(0).GetText();
      const std::string copy = fmt::format("zz{:05}", n);
      rows += copy + model.Format().substr(key.size()) + "\r\n";
      for (tUnitText name : {tUnitText::Singular, tUnitText::Plural})
        strings += fmt::format("[\"{}\"] {{\"{} {}\"}}\r\n", UnitTextKey(copy, name),
                               UnitText(data, key, name), n);
    }
    table.insert(RowsEnd(table, units.Row(units.RowCount() - 1).Field(0).GetText()), rows);
    SaveFileAtomically(data.TableFilePath(Path(), TableUnits), table);
    SaveFileAtomically(data.StringFilePath(Path(), LocUnitNames), strings);
  }

  std::filesystem::path Path() const { return Dir.path().toStdString(); }

private:
  QTemporaryDir Dir;
};

// The data set of a game of that many units, made and loaded once.
tKVDStructureData& Game(int count) {
  static std::map<int,
                  std::pair<std::unique_ptr<TGeneratedGame>, std::unique_ptr<tKVDStructureData>>>
      games;
  auto& [folder, data] = games[count];
  if (!data) {
    data = std::make_unique<tKVDStructureData>(VORKANT_DATA "/kvdstruc.ini");
    if (count == DemoUnits) {
      data->LoadDirectory(VORKANT_DATA "/demo-game");
    } else {
      folder = std::make_unique<TGeneratedGame>(count);
      data->LoadDirectory(folder->Path());
    }
  }
  return *data;
}

// The page as the main window leaves it after start-up.
struct TPage {
  TUnitTableEditor Frame;
  QTreeWidget& List = *Frame.findChild<QTreeWidget*>("lvUnits");
  CheckListBox& Calc = *Frame.findChild<CheckListBox*>("clbCalc");

  explicit TPage(tKVDStructureData& data) {
    Frame.ClassFilter().SetChecked(AllClasses, true);
    Frame.BindData(data);
    Frame.resize(1300, 800);
    Frame.show();
    QApplication::processEvents();
  }

  // An option checked or cleared as a click on its box does: the view sets the state in the
  // list's model.
  void Click(int option, bool checked) {
    Calc.model()->setData(Calc.ItemIndex(option), checked ? Qt::Checked : Qt::Unchecked,
                          Qt::CheckStateRole);
  }

  // Ratings related to numbers and costs, the list sorted by them.
  void SortByRating() {
    for (int option : {OptionNumbers, OptionTrainingAndUpkeep}) Click(option, true);
    emit List.header()->sectionClicked(RatingColumn);
  }
};

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(DemoUnits)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void OpenUnitsPage(benchmark::State& state) {
  tKVDStructureData& data = Game(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TPage page(data);
    benchmark::DoNotOptimize(page.List.topLevelItemCount());
  }
  state.counters["units"] = data.Table(TableUnits).RowCount();
}
BENCHMARK(OpenUnitsPage)->Apply(Sizes);

void RebuildTroopList(benchmark::State& state) {
  TPage page(Game(static_cast<int>(state.range(0))));
  for (auto _ : state) page.Frame.RebuildList();
}
BENCHMARK(RebuildTroopList)->Apply(Sizes);

void RebuildTroopListSortedByRating(benchmark::State& state) {
  TPage page(Game(static_cast<int>(state.range(0))));
  page.SortByRating();
  for (auto _ : state) page.Frame.RebuildList();
}
BENCHMARK(RebuildTroopListSortedByRating)->Apply(Sizes);

void SortTroopsByRating(benchmark::State& state) {
  TPage page(Game(static_cast<int>(state.range(0))));
  page.SortByRating();
  for (auto _ : state) {
    state.PauseTiming();
    emit page.List.header()->sectionClicked(0); // by caption, as before the click
    state.ResumeTiming();
    emit page.List.header()->sectionClicked(RatingColumn);
  }
}
BENCHMARK(SortTroopsByRating)->Apply(Sizes);

// An option checked or cleared, as a click does: the list's values and the chart of the troops
// anew, and the page painted.
void ChangeRatingOption(benchmark::State& state) {
  TPage page(Game(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    page.Click(OptionNumbers, !page.Calc.IsChecked(OptionNumbers));
    page.Frame.repaint();
  }
}
BENCHMARK(ChangeRatingOption)->Apply(Sizes);

// A program folder with the demo game, for a whole main window.
class TProgramFolder {
public:
  TProgramFolder() {
    std::filesystem::copy_file(VORKANT_DATA "/kvdstruc.ini", Root() / "kvdstruc.ini");
    for (const char* folder : {"game", "Standard"})
      std::filesystem::copy(VORKANT_DATA "/demo-game", Root() / folder,
                            std::filesystem::copy_options::recursive);
    SaveFileAtomically(Root() / "Vorkant.INI",
                       "[Directories]\r\nGame=" + (Root() / "game").string() + "\r\n");
  }
  std::filesystem::path Root() const { return Dir.path().toStdString(); }

private:
  QTemporaryDir Dir;
};

// One step of a unit row taken back and made again in the main window on the demo game: the
// change, the pages shown again, and the recovery patch removed and written anew.
void UndoAndRedoAStep(benchmark::State& state) {
  TProgramFolder folder;
  TfmMain window(folder.Root(), {});
  if (!window.FormCreate()) return state.SkipWithError("the editor does not start");
  window.show();
  tKVDWorkingRow unit;
  unit.Bind(*window.Data(), TableUnits);
  unit.SetCurrent(0);
  unit.Revert();
  unit.Row().Field(ColumnRecruitCost).SetIntValue(4321);
  window.History().Commit(QStringLiteral("step"), unit.Accepted());
  for (auto _ : state) {
    window.History().Stack().undo();
    window.History().Stack().redo();
  }
}
BENCHMARK(UndoAndRedoAStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
