#pragma once
// The diagnosis of a whole data folder: every problem that a load, a later save or a patch would
// meet, each with its place, where a load stops at the first.

#include "KVDProblems.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vorkant {

class EKVDTableError;
class tKVDStructureData;

// Texts are Windows-1251, like all game text.
struct tProblem {
  tSeverity Severity;
  tProblemPlace Place;
  std::string Text;
};

struct tDiagnosisRequest {
  std::filesystem::path DataFolder;
  // A start-position file (a name in the folder's start-position folder, Windows-1251) to scan
  // first; empty for none.
  std::string StartPositions;
  std::vector<std::filesystem::path> Patches;
};

// Reads the folder into data as a load does and goes on past every problem; the patches are then
// applied in turn. The problems are sorted by file, line and column, each given once.
std::vector<tProblem> DiagnoseDataFolder(tKVDStructureData& data, const tDiagnosisRequest& request);

// The checks of that diagnosis that look at what a data set holds, for one in memory as edited
// (its cells converted when they were read or typed); its files are named as they stand in
// folder.
std::vector<tProblem> DiagnoseLoadedData(const tKVDStructureData& data,
                                         const std::filesystem::path& folder);

// The compilers' form, "FILE:LINE:COLUMN: error: TEXT" (the column 1 when not known), or
// "FILE: warning: TEXT" for a problem of a whole file.
std::string ProblemLine(const tProblem& problem);
// The text of a cell's problem, made from its place (see tKVDStructureData::CellPlace).
std::string CellProblemText(const EKVDTableError& error, const tProblemPlace& place);
// "2 errors, 1 warning".
std::string ProblemSummary(const std::vector<tProblem>& problems);
int CountOf(const std::vector<tProblem>& problems, tSeverity severity);
std::string_view SeverityName(tSeverity severity);

} // namespace vorkant
