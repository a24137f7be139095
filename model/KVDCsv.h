#pragma once
// The tables of a data set as CSV files for spreadsheets, and the cells that such files, edited
// anywhere, change.
//
// A table's CSV file is UTF-8 with a byte-order mark. Its header record is the table's header
// marker (UNIT_TYPES) over the row names, then the captions of the columns; every other record
// is a row: its name, then each cell's exact text.

#include "KVDDiagnosis.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vorkant {

class tKVDStructureData;
struct tKVDContents;

// The name of the CSV file of the table at position: its file's name with ".csv".
std::string CsvFileName(const tKVDStructureData& data, int position);
// The bytes of that file.
std::string TableAsCsv(const tKVDStructureData& data, int position);
// Writes the CSV file of each table at positions into folder (made when missing), all or none.
void ExportCsv(const tKVDStructureData& data, const std::filesystem::path& folder,
               const std::vector<int>& positions);

// An import refused: every problem found, each with its place (the CSV file, its line, the row,
// the column with its caption, the value).
class ECsvImportRefused : public std::exception {
public:
  explicit ECsvImportRefused(std::vector<tProblem> problems);
  const std::vector<tProblem>& Problems() const { return Found; }
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::vector<tProblem> Found;
  std::string Message;
};

// Sets the cells whose values the CSV files change; a file's table is the one its header marker
// names. A cell counts as changed only when its value differs ("1.5" for "1.50" is no change);
// a changed cell is set through its field's conversion and written in the field's format, and
// every other cell keeps its bytes. Files may be UTF-8 (with or without a byte-order mark) or
// Windows-1251, with commas or semicolons. Rows are found by their names, in any order (a
// spreadsheet may sort them); a row added, removed or renamed, and a column moved or missing, are
// refused. Nothing is changed unless all is taken:
// ECsvImportRefused lists every problem. Returns how many cells changed; before, when given,
// receives the contents the data had before the import.
int ImportCsv(tKVDStructureData& data, const std::vector<std::filesystem::path>& files,
              tKVDContents* before = nullptr);

} // namespace vorkant
