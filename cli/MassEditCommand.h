#pragma once
// vorkant-cli mass-edit: one rule changes a column, or an element of it, in every row of a table
// it selects; the result is a folder, a patch, or with --dry-run only the list of changes.

#include "CliSupport.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace vorkant {

class tMassEditCommand {
public:
  // Adds the command to app; paths given to it are checked by pathCheck.
  tMassEditCommand(CLI::App& app, const CLI::Validator& pathCheck);

  bool Parsed() const { return Command->parsed(); }
  // The exit status: 1 when a value is refused (nothing is written), 2 for a rule that does not
  // read; load and save failures raise.
  int Run(DataSetLoader& loader, std::ostream& out, std::ostream& err) const;

private:
  CLI::App* Command;
  std::string Folder, Dest, Table, Where, Patch;
  std::vector<std::string> Sets;
  bool DryRun = false;
  std::string Format = "text";
};

} // namespace vorkant
