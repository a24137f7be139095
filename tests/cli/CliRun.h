#pragma once
// Runs of vorkant-cli inside the test process, on the bundled structure and demo game.
#include "CliCommands.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vorkant {

inline const std::string Structure = std::string(VORKANT_DATA) + "/kvdstruc.ini";
inline const std::string Demo = std::string(VORKANT_DATA) + "/demo-game";

struct CliRun {
  int code;
  std::string out, err;
};

// A run of the program with these arguments.
inline CliRun RunProgram(std::vector<std::string> args) {
  args.insert(args.begin(), "vorkant-cli");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// A run on the bundled structure, or on the one given.
inline CliRun Cli(std::vector<std::string> args, const std::string& structure = Structure) {
  args.insert(args.begin(), {"--struc", structure});
  return RunProgram(std::move(args));
}

inline std::filesystem::path CopyOfDemo(const TempDir& dir, const std::string& name = "game") {
  std::filesystem::copy(Demo, dir.Path() / name, std::filesystem::copy_options::recursive);
  return dir.Path() / name;
}

// Replaces the first occurrence of from in the file.
inline void Edit(const std::filesystem::path& file, const std::string& from,
                 const std::string& to) {
  std::string text = ReadFile(file);
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  WriteFile(file, text.replace(at, from.size(), to));
}

// A unit the base lacks: a copy of a unit's row under a new name, put before it.
inline void AddUnitCopy(const std::filesystem::path& folder, const std::string& unit,
                        const std::string& copy) {
  const std::filesystem::path units = folder / "data/ab_units.txt";
  std::string text = ReadFile(units);
  const size_t begin = text.find("\n" + unit + "\t") + 1;
  const std::string line = text.substr(begin, text.find("\r\n", begin) + 2 - begin);
  WriteFile(units, text.insert(begin, copy + line.substr(unit.size())));
}

} // namespace vorkant
