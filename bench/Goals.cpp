/*
 * Judges the figures of one benchmark session against fixed limits and writes the verdicts as
 * table rows. WriteGoals has Goals() build the list, and each goal carries a Judge closure that
 * looks its figures up in tResults by run name. A tMeasure yields a figure or nothing, and Bounded
 * joins a measure to a limit. A missing run or counter travels up as nullopt and ends as "not
 * measured", so a run renamed elsewhere but not here drops out of judgement without an error.
 */
#include "Goals.h"

#include <fmt/format.h>
#include <functional>
#include <optional>
#include <string_view>

namespace vorkant::bench {
namespace {

// A figure and, where it is the worst of several runs, the run it comes from.
struct tFigure {
  // In the unit of its goal: a plain ratio for "x", milliseconds for "ms".
  double Value = 0;
  // Empty when the goal already names its single run; Shown then leaves out the brackets.
  std::string Where;
};

using tMeasure = std::function<std::optional<tFigure>(const tResults&)>;

struct tVerdict {
  std::string Figure;
  bool Met = false;
};

struct tGoal {
  // Goes into a Markdown table cell unescaped, so it must not contain a vertical bar.
  std::string What;
  std::string Limit;
  std::function<std::optional<tVerdict>(const tResults&)> Judge; // none when not measured
};

// A ratio as "3.5x", a time as "42 ms".
std::string Shown(double value, const std::string& unit) {
  // Rounds to three significant digits, while Bounded compares the unrounded value: 3.004 reads
  // "3x" and still misses a limit of 3.
  return unit == "x" ? fmt::format("{:.3g}x", value) : fmt::format("{:.3g} {}", value, unit);
}

std::string Shown(const tFigure& figure, const std::string& unit) {
  return Shown(figure.Value, unit) + (figure.Where.empty() ? "" : " (" + figure.Where + ")");
}

// The closure outlives this call, so it captures limit, unit, measure and strict by value. For the
// same reason unit is passed to Shown without a move: it is needed again when the goal is judged.
tGoal Bounded(std::string what, double limit, std::string unit, tMeasure measure, bool strict) {
  return {std::move(what), (strict ? "< " : "≤ ") + Shown(limit, unit),
          [=](const tResults& results) -> std::optional<tVerdict> {
            const std::optional<tFigure> figure = measure(results);
            if (!figure) return std::nullopt;
            // With strict, a figure equal to the limit misses it: a ratio of exactly 1 fails Below
            // 1 but would pass AtMost 1.
            return tVerdict{Shown(*figure, unit),
                            strict ? figure->Value < limit : figure->Value <= limit};
          }};
}

tGoal AtMost(std::string what, double limit, std::string unit, tMeasure measure) {
  return Bounded(std::move(what), limit, std::move(unit), std::move(measure), false);
}

tGoal Below(std::string what, double limit, std::string unit, tMeasure measure) {
  return Bounded(std::move(what), limit, std::move(unit), std::move(measure), true);
}

// The complexity the benchmark library fits to the operation's sizes is linear or better.
tGoal Linear(std::string family) {
  // The family is a run name without its size, as in "units/load", because it is compared with
  // function_name alone. The first fit of that family decides.
  return {family + ": complexity fitted by the benchmark library", "N",
          [=](const tResults& results) -> std::optional<tVerdict> {
            for (const auto& [bigO, rms] : results.Fits)
              if (bigO->run_name.function_name == family) {
                const benchmark::BigO fitted = bigO->complexity;
                // Only these three classes pass; N log N, the powers of N and a custom curve all
                // read "not met".
                return tVerdict{ComplexityText(fitted), fitted == benchmark::o1 ||
                                                            fitted == benchmark::oLogN ||
                                                            fitted == benchmark::oN};
              }
            return std::nullopt;
          }};
}

// Both times are taken in nanoseconds, so runs reported in different units still compare: 300 ns
// over a floor of 100 ns gives 3. Without a floor there is no ratio.
std::optional<double> FloorRatioOf(const tResults& results, const Run& run) {
  const Run* floor = Reference(results, NameOf(run), tReferenceKind::Floor);
  if (!floor) return std::nullopt;
  return Nanoseconds(run) / Nanoseconds(*floor);
}

// Gives nothing both when the run is absent and when only its floor is.
tMeasure FloorRatio(std::string name) {
  return [=](const tResults& results) -> std::optional<tFigure> {
    const Run* run = Find(results, name);
    if (!run) return std::nullopt;
    const std::optional<double> ratio = FloorRatioOf(results, *run);
    if (!ratio) return std::nullopt;
    return tFigure{*ratio, ""};
  };
}

// The largest ratio to the floor among the operations picked by their names.
tMeasure WorstFloorRatio(std::function<bool(std::string_view name)> picks) {
  return [=](const tResults& results) {
    std::optional<tFigure> worst;
    for (const Run* run : results.Timed) {
      // References are left out, so a floor or a tool is not itself judged as an operation.
      if (IsReference(*run) || !picks(NameOf(*run))) continue;
      const std::optional<double> ratio = FloorRatioOf(results, *run);
      // A run without a floor is passed over, and of equal ratios the first stays. If nothing is
      // left, worst stays empty and the goal reads "not measured".
      if (ratio && (!worst || *ratio > worst->Value)) worst = tFigure{*ratio, NameOf(*run)};
    }
    return worst;
  };
}

// Names read "what/operation/size": "strings/apply/1000", "dataset/save/x10".
std::string_view OperationOf(std::string_view name) {
  // For "strings/apply/1000", from is 8 and the next slash is at 13, which gives "apply". Without
  // any slash npos + 1 wraps to 0 and the search starts at the beginning; without a second one
  // substr cuts the huge count at the end of the name.
  const size_t from = name.find('/') + 1;
  return name.substr(from, name.find('/', from) - from);
}

// The runs of one operation, whatever they work on and at any size.
std::function<bool(std::string_view)> Operation(std::string operation) {
  return [=](std::string_view name) { return OperationOf(name) == operation; };
}

std::optional<double> CounterOf(const tResults& results, const std::string& name,
                                const char* counter) {
  const Run* run = Find(results, name);
  return run ? CounterValue(*run, counter) : std::nullopt;
}

// The closure keeps the pointer and not the text, so counter must outlive the goal, as a constant
// does.
tMeasure Counter(std::string name, const char* counter) {
  return [=](const tResults& results) -> std::optional<tFigure> {
    const std::optional<double> value = CounterOf(results, name, counter);
    if (!value) return std::nullopt;
    return tFigure{*value, ""};
  };
}

// The peak memory of a whole process over the size of the files it reads.
tMeasure PeakToFiles(std::string name) {
  return [=](const tResults& results) -> std::optional<tFigure> {
    // Both counters come from the same run, so that run has to report its file size as well as its
    // peak memory.
    const std::optional<double> peak = CounterOf(results, name, PeakBytesCounter);
    const std::optional<double> files = CounterOf(results, name, FileBytesCounter);
    if (!peak || !files) return std::nullopt;
    return tFigure{*peak / *files, ""};
  };
}

// The wall time of a run of this program or of the units-page program.
tMeasure Milliseconds(std::string name) {
  return [=](const tResults& results) -> std::optional<tFigure> {
    // The benchmark runs are searched first and the units-page runs only after them. Both hold
    // nanoseconds, hence the division: 42,000,000 ns becomes 42 ms.
    if (const Run* run = Find(results, name)) return tFigure{Nanoseconds(*run) / 1e6, ""};
    for (const tUiRun& run : results.Ui)
      if (run.Name == name) return tFigure{run.Nanoseconds / 1e6, ""};
    return std::nullopt;
  };
}

// The order here is the order of the table's rows. Operation compares the whole middle part of a
// name, so "apply" takes in "patch/apply/x10" but not "process/apply-patch/x10".
std::vector<tGoal> Goals() {
  return {
      AtMost("process/check/x50: time beside `wc -l` on the same files", 3, "x",
             Counter("process/check/x50", RatioCounter)),
      AtMost("process/check/x50: peak memory beside the size of the files", 3, "x",
             PeakToFiles("process/check/x50")),
      AtMost("process/diagnose/x50: time beside `check` on the same folder", 1.5, "x",
             Counter("process/diagnose/x50", RatioCounter)),
      AtMost("process/mass-edit/x50: time beside `copy` of the same folder", 3, "x",
             Counter("process/mass-edit/x50", RatioCounter)),
      Linear("units/load"),
      AtMost("units/load/100000 beside its floor", 10, "x", FloorRatio("units/load/100000")),
      AtMost("strings/load/1000000 beside its floor", 5, "x", FloorRatio("strings/load/1000000")),
      AtMost("every */difference beside its floor (the worst)", 3, "x",
             WorstFloorRatio(Operation("difference"))),
      AtMost("every */apply beside its floor (the worst)", 3, "x",
             WorstFloorRatio(Operation("apply"))),
      AtMost(
          "dataset/save beside its floor (the worst)", 2, "x",
          WorstFloorRatio([](std::string_view name) { return name.starts_with("dataset/save/"); })),
      Below("process/make-patch/x10 beside `diff -ruN`", 1, "x",
            Counter("process/make-patch/x10", RatioCounter)),
      Below("process/apply-patch/x10 beside `cp -r` and `patch`", 1, "x",
            Counter("process/apply-patch/x10", RatioCounter)),
      AtMost("ratings/sort/100000 beside its floor", 20, "x", FloorRatio("ratings/sort/100000")),
      AtMost("units page on 10^4 units, opened: OpenUnitsPage/10000", 50, "ms",
             Milliseconds("OpenUnitsPage/10000")),
      AtMost("units page on 10^4 units, sorted by a header click: SortTroopsByRating/10000", 30,
             "ms", Milliseconds("SortTroopsByRating/10000")),
      AtMost("units page on 10^4 units, an option changed with the chart shown anew: "
             "ChangeRatingOption/10000",
             50, "ms", Milliseconds("ChangeRatingOption/10000")),
      AtMost("editor window shown on the demo game from the program's start: "
             "process/editor-start/demo",
             300, "ms", Milliseconds("process/editor-start/demo")),
  };
}

} // namespace

void WriteGoals(std::ostream& out, const tResults& results) {
  out << "| Goal | Measured | Limit | Met |\n|---|---:|---:|---|\n";
  for (const tGoal& goal : Goals()) {
    const std::optional<tVerdict> verdict = goal.Judge(results);
    // A goal without a verdict shows "-" and counts as neither met nor missed; that case is tested
    // first because the others dereference the verdict.
    out << fmt::format("| {} | {} | {} | {} |\n", goal.What,
                       verdict ? verdict->Figure : "not measured", goal.Limit,
                       !verdict       ? "-"
                       : verdict->Met ? "met"
                                      : "not met");
  }
}

} // namespace vorkant::bench
