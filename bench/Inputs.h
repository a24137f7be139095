#pragma once
// The benchmarks' inputs, generated on first use into one scratch folder that is removed when
// the program ends. Every input comes in two versions with the same seed: the base, and an edited
// copy in which a tenth of the rows, strings and sub-list items differ.

#include "KVDStruc.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vorkant::bench {

enum class tVersion { Base, Edited };

class tInputs {
public:
  static tInputs& Get();
  ~tInputs();

  // The demo game with Scale copies of everything.
  const std::filesystem::path& DataSet(int scale, tVersion version);
  // The demo game with a unit table of that many rows.
  const std::filesystem::path& UnitTableSet(int rows, tVersion version);
  // One string file of that many entries.
  const std::filesystem::path& StringFile(int entries, tVersion version);
  // One string file holding a single sub-list of that many items; there is no edited version.
  const std::filesystem::path& LongSubList(int items);
  // A data set loaded from a folder, shared by the benchmarks that only read it.
  const tKVDStructureData& Loaded(const std::filesystem::path& folder);
  // An empty folder of that name for outputs.
  std::filesystem::path Scratch(const std::string& name);

private:
  tInputs();
  std::filesystem::path Root;
  std::map<std::string, std::filesystem::path> Generated;
  std::map<std::filesystem::path, std::unique_ptr<tKVDStructureData>> LoadedSets;

  template <typename Make>
  const std::filesystem::path& Provide(const std::string& name, tVersion version, Make make);
};

} // namespace vorkant::bench
