/*
 * Applies one rule to a table and saves the result, or only lists what would change. Run loads the
 * folder, finds the table, reads the rule and evaluates it into a result holding the selected
 * rows, the changes and the refusals. One refusal stops the run before the loaded data is changed
 * or saved. Otherwise a dry run prints the changes, and a real run puts them into the data set and
 * saves that.
 */
#include "MassEditCommand.h"

#include "Codec.h"
#include "KVDMassEdit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vorkant {
namespace {

std::string Quoted(std::string_view win1251) {
  return "\"" + TerminalText(win1251) + "\"";
}

// Gives a line start such as: units.x: row "Guard", column 4 "Cost". Row and target are quoted so
// that blanks at their ends stay visible.
std::string PlaceText(const std::string& file, const std::string& row, int column,
                      const std::string& target) {
  return fmt::format("{}: row {}, column {} {}", TerminalText(file), Quoted(row), column,
                     Quoted(target));
}

// Three cases in order: a negative Column means that the condition failed for the row, so there is
// no target to name; no Value means that none was produced to show; otherwise the refused value is
// quoted with the reason.
std::string RefusalLine(const std::string& file, const tMassEditRefusal& refusal) {
  if (refusal.Column < 0)
    return fmt::format("error: {}: row {}: the condition does not read: {}", TerminalText(file),
                       Quoted(refusal.RowName), TerminalText(refusal.Reason));
  const std::string place = PlaceText(file, refusal.RowName, refusal.Column, refusal.Target);
  if (!refusal.Value) return fmt::format("error: {}: {}", place, TerminalText(refusal.Reason));
  return fmt::format("error: {}: value {} refused: {}", place, Quoted(*refusal.Value),
                     TerminalText(refusal.Reason));
}

// JSON strings are only converted to UTF-8, because dump escapes control characters itself;
// passing them through TerminalText would escape twice and alter the values.
void PrintChanges(const std::string& file, const tMassEditResult& result, const std::string& format,
                  std::ostream& out) {
  if (format == "json") {
    nlohmann::ordered_json json = {{"rows", result.Rows.size()},
                                   {"changes", nlohmann::ordered_json::array()}};
    for (const tMassEditChange& change : result.Changes)
      json["changes"].push_back({{"file", Win1251ToUtf8(file)},
                                 {"row", Win1251ToUtf8(change.RowName)},
                                 {"column", change.Column},
                                 {"target", Win1251ToUtf8(change.Target)},
                                 {"before", Win1251ToUtf8(change.Before)},
                                 {"after", Win1251ToUtf8(change.After)}});
    out << json.dump(2) << '\n';
    return;
  }
  for (const tMassEditChange& change : result.Changes)
    out << fmt::format("{}: {} -> {}\n",
                       PlaceText(file, change.RowName, change.Column, change.Target),
                       Quoted(change.Before), Quoted(change.After));
}

// The two plurals are chosen separately: one change over three rows gives "1 change in 3 selected
// rows". The counts can differ, since a row may be selected without a change.
std::string Summary(const tMassEditResult& result) {
  return fmt::format("{} change{} in {} selected row{}", result.Changes.size(),
                     result.Changes.size() == 1 ? "" : "s", result.Rows.size(),
                     result.Rows.size() == 1 ? "" : "s");
}

std::string TableNames(const tKVDStructureData& data) {
  std::string names;
  // Relies on the table positions being consecutive and starting at 0; the p > 0 test leaves out
  // the comma before the first name.
  for (int p = TableProjectiles; p <= TableUnits; ++p)
    names += fmt::format("{}{} ({})", p > 0 ? ", " : "",
                         TerminalText(data.List(ListTableFiles).NameAt(p)),
                         TerminalText(data.TableFileName(p)));
  return names;
}

} // namespace

tMassEditCommand::tMassEditCommand(CLI::App& app, const CLI::Validator& pathCheck) {
  Command = app.add_subcommand(
      "mass-edit", "Change columns of every row of a table a rule selects (README: Mass edit)");
  Command->add_option("DIR", Folder, "Data folder to read")->required()->check(pathCheck);
  Command->add_option("DEST", Dest, "Folder to write (or give --patch)")->check(pathCheck);
  Command->add_option("--table", Table, "Table: Units, Projectiles, Buildings or its file name")
      ->required();
  Command->add_option("--where", Where, "Condition over the row's cells, or \"all\"")->required();
  // One value a time, so that DEST may follow a --set.
  Command->add_option("--set", Sets, "COLUMN=EXPRESSION or COLUMN=\"text\" (repeatable)")
      ->required()
      ->allow_extra_args(false);
  Command->add_option("--patch", Patch, "Write the change as a patch against DIR instead")
      ->check(pathCheck);
  Command->add_flag("--dry-run", DryRun, "List the changes (row, column, old, new); write nothing");
  Command->add_option("--format", Format, "Listing of --dry-run: text or json")
      ->check(CLI::IsMember({"text", "json"}));
  // The two emptiness tests are equal when both targets are given or neither is, so a real run
  // needs exactly one. A dry run writes nothing and is let through with whatever was given.
  Command->parse_complete_callback([this] {
    if (!DryRun && Dest.empty() == Patch.empty())
      throw CLI::ValidationError("DEST", "give either DEST or --patch OUT.kvt");
  });
}

int tMassEditCommand::Run(DataSetLoader& loader, std::ostream& out, std::ostream& err) const {
  tKVDStructureData& data = loader.Load(Folder);
  // Table keys and file names are Latin: the UTF-8 text finds them as it stands.
  const std::optional<int> table = TableByName(data, Table);
  if (!table) {
    err << fmt::format("--table: no table \"{}\"; the tables: {}\n", Table, TableNames(data));
    return ExitUsage;
  }
  const std::string file = data.TableFileName(*table);
  // Optional because the rule is built inside the try block but needed after it. Evaluation stays
  // outside, so its exceptions are not mistaken for a rule that does not read.
  std::optional<tMassEditRule> rule;
  try {
    std::vector<std::string> sets;
    for (const std::string& set : Sets) sets.push_back(Utf8ToWin1251(set));
    // The rule is matched against game text, so the condition and the assignments are converted to
    // Windows-1251 first. Failures are caught here, not in RunCli, because a wrong rule is a usage
    // error with status 2, not a refusal with 1.
    rule.emplace(data, *table, Utf8ToWin1251(Where), sets);
  } catch (const EMassEditRule& e) {
    err << "error: " << TerminalText(e.what()) << '\n';
    return ExitUsage;
  } catch (const EConvertError&) {
    err << "error: --where and --set must be UTF-8 text that Windows-1251 can hold\n";
    return ExitUsage;
  }
  const tMassEditResult result = rule->Evaluate();
  // Checked before the dry run, so that a dry run also fails with status 1 on a refused value, as
  // the real run would.
  if (!result.Refusals.empty()) {
    for (const tMassEditRefusal& refusal : result.Refusals)
      err << RefusalLine(file, refusal) << '\n';
    err << fmt::format("{} value{} refused; nothing written\n", result.Refusals.size(),
                       result.Refusals.size() == 1 ? "" : "s");
    return ExitRejected;
  }
  if (DryRun) {
    PrintChanges(file, result, Format, out);
    // The summary is left out for JSON, so that out holds a single document a parser can read.
    if (Format != "json") out << Summary(result) << "; nothing written\n";
    return 0;
  }
  // Until here the changes exist only in the result; they must be in the data set before it is
  // saved.
  data.AllOrNothing([&] { result.Edit.Redo(data); });
  SaveFolderOrPatch(data, Folder, Dest, Patch, err);
  // Printed after saving, so a save that throws leaves no line claiming success.
  out << Summary(result) << '\n';
  return 0;
}

} // namespace vorkant
