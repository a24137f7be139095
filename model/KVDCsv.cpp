// Tables written as CSV files for spreadsheets.
#include "KVDCsv.h"

#include "Codec.h"
#include "CsvFile.h"
#include "DataPaths.h"
#include "KVDStruc.h"
#include "TextFile.h"

namespace vorkant {

// Only the last extension is replaced: "a.b.txt" gives "a.b.csv", and a name without a dot just
// gains ".csv".
std::string CsvFileName(const tKVDStructureData& data, int position) {
  const std::string name = data.TableFileName(position);
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".csv";
}

std::string TableAsCsv(const tKVDStructureData& data, int position) {
  const tKVDTable& table = data.Table(position);
  std::string out = "\xEF\xBB\xBF"; // spreadsheets take the file for UTF-8 only with its mark
  std::vector<std::string> texts;
  std::vector<std::string_view> cells;
  // The cells are views into texts, so texts may be cleared only once the record is written.
  auto append = [&] {
    cells.assign(texts.begin(), texts.end());
    AppendCsvRecord(out, cells, ',');
    texts.clear();
  };
  // This extra first cell puts column c at cell c + 1 in each record, where the import looks for
  // it.
  texts.push_back(Win1251ToUtf8(table.HeaderMarker()));
  for (int c = 0; c < table.ColumnCount(); ++c)
    texts.push_back(Win1251ToUtf8(data.ColumnCaption(position, c)));
  append();
  for (int r = 0; r < table.RowCount(); ++r) {
    texts.push_back(Win1251ToUtf8(table.RowName(r)));
    for (int c = 0; c < table.ColumnCount(); ++c)
      texts.push_back(Win1251ToUtf8(table.Row(r).CellText(c)));
    append();
  }
  return out;
}

void ExportCsv(const tKVDStructureData& data, const std::filesystem::path& folder,
               const std::vector<int>& positions) {
  std::error_code ec;
  // A folder that already exists sets no error here.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw EInOutError(folder, ec.message());
  tFileBatch batch;
  // Every table is built and staged before the single Commit, so an exception on a later table
  // leaves the loop with nothing committed.
  for (int position : positions)
    batch.Stage(folder / PlainFileName(CsvFileName(data, position)), TableAsCsv(data, position));
  batch.Commit();
}

// Message is made from Found, as problems is already moved from; this needs Found declared before
// Message.
ECsvImportRefused::ECsvImportRefused(std::vector<tProblem> problems)
    : Found(std::move(problems)), Message(ProblemSummary(Found)) {}

} // namespace vorkant
