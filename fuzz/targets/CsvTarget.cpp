// CSV files as spreadsheets write them: the records read from any text, and an import of the
// text as a table's CSV file into the game of the tests that holds every field type.
#include "Codec.h"
#include "CsvFile.h"
#include "DataPaths.h"
#include "FuzzSupport.h"
#include "KVDCsv.h"
#include "KVDStruc.h"

namespace vorkant::fuzz {
namespace {

std::vector<std::vector<std::string>> CellsOf(const std::vector<tCsvRecord>& records) {
  std::vector<std::vector<std::string>> cells;
  for (const tCsvRecord& record : records) cells.push_back(record.Cells);
  return cells;
}

// Records written and read again.
std::vector<tCsvRecord> ReadBack(const std::vector<tCsvRecord>& records) {
  std::string written;
  for (const tCsvRecord& record : records)
    AppendCsvRecord(written, {record.Cells.begin(), record.Cells.end()}, ',');
  return ReadCsvRecords(written, ',', "written.csv");
}

} // namespace

// The records read from any text come back through writing and reading them. Its import takes
// it or refuses it naming the file in every problem; once taken, the data set's own export
// imports with no change.
void FuzzCsvImport(std::string_view input) {
  std::vector<tCsvRecord> records;
  if (Accepted([&] { records = ReadCsvRecords(input, CsvSeparatorOf(input), "input.csv"); }))
    Expect(CellsOf(ReadBack(records)) == CellsOf(records),
           "CSV records do not come back through writing and reading");

  tKVDStructureData data(DemoStructure());
  data.LoadDirectory(std::filesystem::path(VORKANT_FIXTURES) / "csv" / "game");
  const std::filesystem::path file = ScratchFile("table.csv", input);
  try {
    ImportCsv(data, {file});
  } catch (const ECsvImportRefused& refused) {
    for (const tProblem& problem : refused.Problems())
      Expect(problem.Place.File == PathText(file), "a refused import does not name its file");
    return;
  }
  const std::filesystem::path folder = EmptyScratchFolder("csv");
  ExportCsv(data, folder, {TableProjectiles, TableBuildings, TableUnits});
  std::vector<std::filesystem::path> exported;
  for (int position = 0; position < 3; ++position)
    exported.push_back(folder / PlainFileName(CsvFileName(data, position)));
  int changed = -1;
  ExpectAccepted([&] { changed = ImportCsv(data, exported); }, "an export does not import");
  Expect(changed == 0, "an export imports with changes");
}

} // namespace vorkant::fuzz
