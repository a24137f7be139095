/*
 * Turns CSV text into records and back through libcsv. Reading feeds the parser one line at a time
 * while its callbacks gather cells into a current record, so the running line count can be tied to
 * the record being built. The separator is guessed by cutting the first record both ways and
 * comparing the cell counts. Each reading pass has its own parser and collector.
 */
#include "CsvFile.h"

#include "Errors.h"

#include <algorithm>
#include <csv.h>

namespace vorkant {
namespace {

// Spreadsheets keep the blanks at the ends of a cell; so must the reader.
int NoBlanks(unsigned char) {
  // Zero means "not a blank"; libcsv's own test would trim spaces and tabs around unquoted cells.
  return 0;
}

class tCsvParser {
public:
  tCsvParser(char separator, unsigned char options) {
    if (csv_init(&Parser, options) != 0) throw EConvertError("cannot start the CSV reader");
    csv_set_delim(&Parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&Parser, NoBlanks);
  }
  tCsvParser(const tCsvParser&) = delete;
  tCsvParser& operator=(const tCsvParser&) = delete;
  ~tCsvParser() { csv_free(&Parser); }

  csv_parser* get() { return &Parser; }

private:
  csv_parser Parser;
};

// Gathers the records libcsv finds, each with the line it began on.
struct tRecordCollector {
  std::vector<tCsvRecord> Records;
  tCsvRecord Current;
  bool Begun = false;

  // The text is fed line by line: a record begins on the first line that is not blank after
  // the previous record ended.
  void LineFed(int line, std::string_view text) {
    if (!Begun && text.find_first_not_of("\r\n") != std::string_view::npos) {
      Current.Line = line;
      Begun = true;
    }
  }

  static void Cell(void* bytes, size_t size, void* self) {
    std::string cell;
    cell.reserve(size);
    // A table's cell holds no carriage return: a spreadsheet's CR LF in a cell is its line feed.
    for (const char c : std::string_view(bytes ? static_cast<const char*>(bytes) : "", size)) {
      // Only carriage returns right before a line feed go: "a\r\r\nb" becomes "a\nb".
      if (c == '\n')
        while (!cell.empty() && cell.back() == '\r') cell.pop_back();
      cell += c;
    }
    static_cast<tRecordCollector*>(self)->Current.Cells.push_back(std::move(cell));
  }

  static void End(int, void* self) {
    auto& collector = *static_cast<tRecordCollector*>(self);
    collector.Records.push_back(std::move(collector.Current));
    collector.Current = {};
    collector.Begun = false;
  }
};

constexpr const char* BrokenQuoting =
    "the CSV does not read: a quote stands inside a cell that is not quoted, text follows a "
    "closing quote, or a quoted cell is never closed";

template <class EachLine> void ForEachLine(std::string_view text, EachLine each) {
  int line = 0;
  for (size_t begin = 0; begin < text.size();) {
    // A piece keeps its line feed. Where none is left, npos is cut to the last index: "a\nb" gives
    // "a\n", then "b".
    const size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
    if (!each(++line, text.substr(begin, end - begin))) return;
    begin = end;
  }
}

// Strict mode is off because a wrong separator can break the quoting: cut at commas, a;"b,c" has a
// quote inside an unquoted cell.
size_t FirstRecordCellCount(std::string_view text, char separator) {
  tCsvParser parser(separator, 0);
  tRecordCollector collector;
  ForEachLine(text, [&](int, std::string_view line) {
    csv_parse(parser.get(), line.data(), line.size(), tRecordCollector::Cell, tRecordCollector::End,
              &collector);
    return collector.Records.empty();
  });
  csv_fini(parser.get(), tRecordCollector::Cell, tRecordCollector::End, &collector);
  return collector.Records.empty() ? 0 : collector.Records.front().Cells.size();
}

} // namespace

std::vector<tCsvRecord> ReadCsvRecords(std::string_view text, char separator,
                                       const std::string& file) {
  tCsvParser parser(separator, CSV_STRICT | CSV_STRICT_FINI);
  tRecordCollector collector;
  ForEachLine(text, [&](int line, std::string_view bytes) {
    collector.LineFed(line, bytes);
    // A strict parse stops at the offending byte, so a count below the line's size means failure.
    if (csv_parse(parser.get(), bytes.data(), bytes.size(), tRecordCollector::Cell,
                  tRecordCollector::End, &collector) < bytes.size())
      throw ELineError(file, line, BrokenQuoting);
    return true;
  });
  // An unclosed quote takes in the rest of the text and shows only here, so the error names the
  // line where its record began. A last record without a line break is also delivered here.
  if (csv_fini(parser.get(), tRecordCollector::Cell, tRecordCollector::End, &collector) != 0 ||
      csv_error(parser.get()) != CSV_SUCCESS)
    throw ELineError(file, collector.Current.Line, BrokenQuoting);
  return std::move(collector.Records);
}

char CsvSeparatorOf(std::string_view text) {
  return FirstRecordCellCount(text, ';') > FirstRecordCellCount(text, ',') ? ';' : ',';
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& cells, char separator) {
  for (size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) out += separator;
    const size_t at = out.size();
    // Without a buffer csv_write only returns the size needed: a"b takes 6 bytes, as "a""b".
    const size_t size = csv_write(nullptr, 0, cells[c].data(), cells[c].size());
    out.resize(at + size);
    csv_write(out.data() + at, size, cells[c].data(), cells[c].size());
  }
  out += "\r\n";
}

} // namespace vorkant
