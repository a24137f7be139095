#pragma once
// What the tests of export and import share: the fixture game with every field type and unusual
// texts, and the check that a folder written holds the bytes of the one it was read from.
#include "CliRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace vorkant {

// Three short tables holding every field type, numbers in unusual forms ("0120", "+60",
// "1.5E0"), a row joined over two lines, and texts a spreadsheet likes to change: quotes,
// separators, blanks at the ends, "007", "=1+2", "TRUE", a tab in a last column, "€", "№", the
// unassigned byte 0x98.
inline const std::filesystem::path CsvGame = std::filesystem::path(VORKANT_FIXTURES) / "csv/game";

// Every file of written has the bytes of its namesake in source.
inline void ExpectFilesOf(const std::filesystem::path& written,
                          const std::filesystem::path& source) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(written)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), written);
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(source / relative)) << relative;
    ++files;
  }
  EXPECT_GT(files, 0) << written;
}

inline std::vector<std::string> CsvFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".csv") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// vorkant-cli import DIR CSV... DEST.
inline CliRun Import(const std::filesystem::path& folder, std::vector<std::string> csvFiles,
                     const std::filesystem::path& dest) {
  csvFiles.insert(csvFiles.begin(), {"import", folder.string()});
  csvFiles.push_back(dest.string());
  return Cli(csvFiles);
}

} // namespace vorkant
