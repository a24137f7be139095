#pragma once
// Runs vorkant-cli in the test's process.

#include "CliCommands.h"

#include <sstream>
#include <string>
#include <vector>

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
  int code = vorkant::RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}
