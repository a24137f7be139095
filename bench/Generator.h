#pragma once
// Large inputs for the benchmarks, in the game's own formats and deterministic from a seed.
//
// A data set is the demo game scaled: every row, string and sub-list repeated under new names.
// A second set made with the same seed and an edit share differs from the first only in the
// rows, strings and sub-list items it edits, as a modder's work on a copy would.

#include <cstdint>
#include <filesystem>

namespace vorkant::bench {

// The structure description and the demo game of the source tree.
std::filesystem::path StructureFile();
std::filesystem::path DemoGameFolder();

struct tDataSetOptions {
  int Scale = 1;          // copies of each row, string and sub-list of the demo game
  int UnitRows = 0;       // rows of the unit table; 0 for Scale copies of the demo's
  std::uint64_t Seed = 1; // orders the copies and varies their numbers
  double EditShare = 0;   // share of rows, strings and sub-list items edited
};

// Writes a data folder that the structure description reads; the folder is created.
void GenerateDataSet(const std::filesystem::path& folder, const tDataSetOptions& options);

struct tStringFileOptions {
  int Entries = 1000;     // strings and sub-lists together
  std::uint64_t Seed = 1; // keys, texts and their order
  double EditShare = 0;   // share of strings and sub-lists edited
};

// Writes one string file of random keys in random order, with every form of entry the game's
// grammar knows: one-line and two-line strings, values spread over lines, sub-lists.
void GenerateStringFile(const std::filesystem::path& path, const tStringFileOptions& options);

// Writes one string file that holds a single sub-list of that many items of invented words.
void GenerateLongSubList(const std::filesystem::path& path, int items, std::uint64_t seed);

} // namespace vorkant::bench
