#pragma once
// vorkant-cli export and import: the tables as CSV files for a spreadsheet, and the cells such
// files change set in a data folder or written as a patch.

#include "CliSupport.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vorkant {

class tCsvCommands {
public:
  // Adds both commands to app; paths given to them are checked by pathCheck.
  tCsvCommands(CLI::App& app, const CLI::Validator& pathCheck);

  bool Parsed() const { return Export->parsed() || Import->parsed(); }
  // Runs the command parsed and returns the exit status: 1 with every problem of a refused
  // import on err, 2 for a --table that names no table. Other failures raise.
  int Run(DataSetLoader& loader, std::ostream& out, std::ostream& err) const;

private:
  CLI::App* Export;
  CLI::App* Import;
  std::string Folder, OutFolder, Table, Patch;
  std::vector<std::string> CsvFiles;
  std::string Dest;

  int RunExport(const tKVDStructureData& data, std::ostream& out, std::ostream& err) const;
  int RunImport(tKVDStructureData& data, std::ostream& out, std::ostream& err) const;
};

} // namespace vorkant
