// A mass edit of the demo game grown 50x: every troop's recruitment cost x1.1, the rule read,
// evaluated over the unit table, applied and taken back, beside the least work that changes the
// same cells and puts them back.
#include "Benchmarks.h"
#include "Codec.h"
#include "Generator.h"
#include "Inputs.h"
#include "KVDMassEdit.h"
#include "KVDNumbers.h"
#include "Registry.h"
#include "UnitColumns.h"

#include <cmath>

namespace vorkant::bench {
namespace {

constexpr int Scale = 50;

// Its own data set: the benchmark changes it and puts it back.
tKVDStructureData& DataSet() {
  static tKVDStructureData data(StructureFile());
  static const bool loaded =
      (data.LoadDirectory(tInputs::Get().DataSet(Scale, tVersion::Base)), true);
  (void)loaded;
  return data;
}

void MassEdit(benchmark::State& state) {
  tKVDStructureData& data = DataSet();
  // The rule as the command line takes it: UTF-8 made game text.
  const std::string condition = Utf8ToWin1251("[Класс] < 3");
  const std::vector<std::string> sets = {Utf8ToWin1251("Стоимость найма=[Стоимость найма]*1.1")};
  size_t changes = 0;
  for (auto _ : state) {
    const tMassEditRule rule(data, TableUnits, condition, sets);
    const tMassEditResult result = rule.Evaluate();
    result.Edit.Redo(data);
    result.Edit.Undo(data);
    changes = result.Changes.size();
  }
  state.counters["changes"] = static_cast<double>(changes);
}

// Each troop's cost cell given its new text and then its old one.
void MassEditFloor(benchmark::State& state) {
  tKVDTable& units = DataSet().Table(TableUnits);
  for (auto _ : state) {
    for (int r = 0; r < units.RowCount(); ++r) {
      tKVDTableRow& row = units.Row(r);
      if (!IsTroop(row)) continue;
      tKVDField& cost = row.Field(ColumnRecruitCost);
      const std::string old = cost.GetText();
      cost.SetText(IntToStr(RoundHalfEven(cost.IntValue() * 1.1)));
      cost.SetText(old);
    }
  }
}

} // namespace

void RegisterMassEditBenchmarks() {
  RegisterMeasured("mass-edit/troops-cost/x50", MassEdit,
                   {{tReferenceKind::Floor, MassEditFloor,
                     "give every troop's cost cell its new text and its old one back"}},
                   [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
}

} // namespace vorkant::bench
