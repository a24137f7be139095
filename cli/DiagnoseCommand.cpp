/*
 * Collects the problems of a data folder, with patches tried on it if given, and reports them as
 * text or JSON. Run builds a request from the bound options, gets one list of problems and passes
 * it to one of two printers. The same list then decides the exit status, so the report and the
 * status agree whatever the format.
 */
#include "DiagnoseCommand.h"

#include "CliSupport.h"
#include "Codec.h"
#include "KVDDiagnosis.h"
#include "KVDStruc.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace vorkant {
namespace {

constexpr int ExitClean = 0;
constexpr int ExitProblems = 1;

// A structure description that does not read leaves no data set to diagnose: it is the one
// problem.
std::vector<tProblem> Diagnose(const std::filesystem::path& structure,
                               const tDiagnosisRequest& request) {
  // Declared outside the try block so that only the reading of the structure is turned into a
  // problem; an exception from the diagnosis itself is not caught here.
  std::unique_ptr<tKVDStructureData> data;
  try {
    data = std::make_unique<tKVDStructureData>(structure);
  } catch (const std::exception& e) {
    return {{tSeverity::Error, PlaceIn(PathText(structure)), e.what()}};
  }
  return DiagnoseDataFolder(*data, request);
}

void PrintText(const std::vector<tProblem>& problems, std::ostream& out) {
  for (const tProblem& problem : problems) out << TerminalText(ProblemLine(problem)) << '\n';
  out << ProblemSummary(problems) << '\n';
}

nlohmann::ordered_json ProblemJson(const tProblem& problem) {
  const tProblemPlace& place = problem.Place;
  nlohmann::ordered_json json;
  json["severity"] = SeverityName(problem.Severity);
  json["file"] = Win1251ToUtf8(place.File);
  // A Line of 0 or less means no position in a file, and both keys are left out. With a line
  // known, the column is at least 1: a LineColumn of 0 is reported as 1.
  if (place.Line > 0) {
    json["line"] = place.Line;
    json["column"] = std::max(place.LineColumn, 1);
  }
  if (!place.Row.empty()) json["row"] = Win1251ToUtf8(place.Row);
  // Column 0 is a real table column; only a negative number means that no cell is concerned. The
  // value is written even when empty, as an empty cell may be the problem, while an empty caption
  // or type is omitted.
  if (place.Column >= 0) {
    json["tableColumn"] = place.Column;
    if (!place.Caption.empty()) json["caption"] = Win1251ToUtf8(place.Caption);
    json["value"] = Win1251ToUtf8(place.Value);
    if (!place.ExpectedType.empty()) json["expectedType"] = Win1251ToUtf8(place.ExpectedType);
  }
  json["message"] = Win1251ToUtf8(problem.Text);
  return json;
}

void PrintJson(const std::vector<tProblem>& problems, std::ostream& out) {
  nlohmann::ordered_json report;
  report["errors"] = CountOf(problems, tSeverity::Error);
  report["warnings"] = CountOf(problems, tSeverity::Warning);
  // Set explicitly so that a report without problems prints an empty array, not null.
  report["problems"] = nlohmann::ordered_json::array();
  for (const tProblem& problem : problems) report["problems"].push_back(ProblemJson(problem));
  out << report.dump(2) << '\n';
}

} // namespace

tDiagnoseCommand::tDiagnoseCommand(CLI::App& app, const CLI::Validator& pathCheck) {
  Command = app.add_subcommand("diagnose", "List every problem of a data set at once");
  Command->add_option("DIR", Folder, "Data folder")->required()->check(pathCheck);
  Command->add_option("--patch", Patches, "Patch file to try on the data set (repeatable)")
      ->check(pathCheck);
  // Matched exactly, so unlike the --format of show-patch or ratings, "JSON" is refused here.
  Command->add_option("--format", Format, "Report format")->check(CLI::IsMember({"text", "json"}));
  Command->add_flag("--warnings-as-errors", WarningsAsErrors, "Exit with 1 on warnings too");
}

int tDiagnoseCommand::Run(const std::filesystem::path& structure, const std::string& startPosition,
                          std::ostream& out) const {
  tDiagnosisRequest request;
  request.DataFolder = Folder;
  request.StartPositions = Utf8ToWin1251(startPosition);
  request.Patches.assign(Patches.begin(), Patches.end());
  const std::vector<tProblem> problems = Diagnose(structure, request);
  if (Format == "json")
    PrintJson(problems, out);
  else
    PrintText(problems, out);
  // Two warnings and no error give 0, but 1 with --warnings-as-errors. One error gives 1 either
  // way.
  const bool failed = CountOf(problems, tSeverity::Error) > 0 ||
                      (WarningsAsErrors && CountOf(problems, tSeverity::Warning) > 0);
  return failed ? ExitProblems : ExitClean;
}

} // namespace vorkant
