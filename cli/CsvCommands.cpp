/*
 * Exports tables to CSV files and imports changed cells from them, as two subcommands that share
 * one set of option members. The constructor binds the options, and a callback sorts the import's
 * file list into CSV files and destination. Run then loads the folder and hands the data to
 * whichever command was parsed. An import saves only after all its files were accepted.
 */
#include "CsvCommands.h"

#include "Codec.h"
#include "KVDCsv.h"
#include "KVDStruc.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

// The positions of the tables to export: all, or the one whose file NAME names, with or without
// its extension; none when it names no table.
std::vector<int> TablesNamed(const tKVDStructureData& data, const std::string& name) {
  if (name.empty()) return {0, 1, 2};
  for (int position = 0; position < 3; ++position) {
    const std::filesystem::path file = data.TableFileName(position);
    // Table names are held in Windows-1251, so the argument is converted before comparing. The
    // match is exact, including case: for a file ab_units.x both "ab_units.x" and "ab_units" fit,
    // but "AB_UNITS" does not.
    if (Utf8ToWin1251(name) == file.string() || Utf8ToWin1251(name) == file.stem().string())
      return {position};
  }
  return {};
}

} // namespace

tCsvCommands::tCsvCommands(CLI::App& app, const CLI::Validator& pathCheck) {
  Export = app.add_subcommand("export", "Write each table as a CSV file for a spreadsheet");
  Export->add_option("DIR", Folder, "Data folder")->required()->check(pathCheck);
  Export->add_option("OUTDIR", OutFolder, "Folder to write the CSV files into")
      ->required()
      ->check(pathCheck);
  Export->add_option("--table", Table, "Only this table (its file name, e.g. ab_units)");

  Import = app.add_subcommand(
      "import", "Set the cells the CSV files change and save into DEST (or write a patch)");
  Import->add_option("DIR", Folder, "Data folder to read")->required()->check(pathCheck);
  Import
      ->add_option("CSV", CsvFiles,
                   "CSV files of tables, then DEST, the folder to write (none with --patch)")
      ->required();
  Import->add_option("--patch", Patch, "Write the changes as this patch instead of a folder")
      ->check(pathCheck);
  // The meaning of the last file depends on --patch. Without it, "a.csv b.csv out" gives two CSV
  // files and Dest out, and the minimum of two leaves at least one CSV file. With it, the whole
  // list is CSV files and Dest stays empty, which matches how SaveFolderOrPatch chooses.
  Import->parse_complete_callback([this] {
    if (Patch.empty()) {
      if (CsvFiles.size() < 2) throw CLI::ValidationError("DEST", "a folder to write is required");
      Dest = CsvFiles.back();
      CsvFiles.pop_back();
      if (Dest.empty()) throw CLI::ValidationError("DEST", "must not be empty");
    }
    for (const std::string& file : CsvFiles)
      if (file.empty()) throw CLI::ValidationError("CSV", "must not be empty");
  });
}

// Call only when Parsed() is true: whatever is not an export is run as an import.
int tCsvCommands::Run(DataSetLoader& loader, std::ostream& out, std::ostream& err) const {
  tKVDStructureData& data = loader.Load(Folder);
  return Export->parsed() ? RunExport(data, out, err) : RunImport(data, out, err);
}

int tCsvCommands::RunExport(const tKVDStructureData& data, std::ostream& out,
                            std::ostream& err) const {
  const std::vector<int> positions = TablesNamed(data, Table);
  // An empty list can only come from a --table that matched nothing, as no name selects all three.
  // Returning here comes before the export, so no file is written.
  if (positions.empty()) {
    err << fmt::format("--table: no table is named {}; the tables are {}, {} and {}\n", Table,
                       TerminalText(data.TableFileName(0)), TerminalText(data.TableFileName(1)),
                       TerminalText(data.TableFileName(2)));
    return ExitUsage;
  }
  ExportCsv(data, OutFolder, positions);
  for (int position : positions)
    out << fmt::format("{}: {} rows\n", TerminalText(CsvFileName(data, position)),
                       data.Table(position).RowCount());
  return 0;
}

int tCsvCommands::RunImport(tKVDStructureData& data, std::ostream& out, std::ostream& err) const {
  int changed = 0;
  try {
    changed = ImportCsv(data, {CsvFiles.begin(), CsvFiles.end()});
  } catch (const ECsvImportRefused& e) {
    // Reached before SaveFolderOrPatch, so a refused import leaves the disk untouched even if some
    // cells were acceptable. Other exceptions pass on to the caller.
    for (const tProblem& problem : e.Problems()) err << TerminalText(ProblemLine(problem)) << '\n';
    err << ProblemSummary(e.Problems()) << "; nothing written\n";
    return ExitRejected;
  }
  SaveFolderOrPatch(data, Folder, Dest, Patch, err);
  out << fmt::format("{} cell{} changed\n", changed, changed == 1 ? "" : "s");
  return 0;
}

} // namespace vorkant
