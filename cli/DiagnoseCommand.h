#pragma once
// vorkant-cli diagnose: every problem of a data folder at once, as compilers list theirs or as
// JSON, instead of the first failure that the other commands stop at.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vorkant {

class tDiagnoseCommand {
public:
  // Adds the command to app; paths given to it are checked by pathCheck.
  tDiagnoseCommand(CLI::App& app, const CLI::Validator& pathCheck);

  bool Parsed() const { return Command->parsed(); }
  // Prints the report to out; the exit status: 1 when it holds an error (or with
  // --warnings-as-errors a warning), else 0.
  int Run(const std::filesystem::path& structure, const std::string& startPosition,
          std::ostream& out) const;

private:
  CLI::App* Command;
  std::string Folder;
  std::vector<std::string> Patches;
  std::string Format = "text";
  bool WarningsAsErrors = false;
};

} // namespace vorkant
