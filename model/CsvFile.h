#pragma once
// CSV text as spreadsheets write it, read and written through libcsv: cells separated by a comma
// or a semicolon, a quoted cell holding separators, doubled quotes and line breaks.

#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

// A record of a CSV text: the line it begins on (from 1) and its cells, every byte kept (no
// blank is trimmed), a line break inside a cell kept as a line feed alone.
struct tCsvRecord {
  int Line = 0;
  std::vector<std::string> Cells;
};

// The records of the text, blank lines skipped. A quote that breaks the rules (one inside a cell
// that is not quoted, text after a closing quote, a quoted cell never closed) raises ELineError
// naming file and the line of the record it is in.
std::vector<tCsvRecord> ReadCsvRecords(std::string_view text, char separator,
                                       const std::string& file);

// The separator a spreadsheet wrote the text with: the comma or the semicolon, whichever cuts
// its first record into more cells (the comma when they cut it alike).
char CsvSeparatorOf(std::string_view text);

// Appends one record: each cell quoted, its quotes doubled, the cells separated by separator,
// ended with CR LF.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& cells, char separator);

} // namespace vorkant
