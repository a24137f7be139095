/*
 * Makes benchmark inputs on first request and hands the same ones out afterwards. The input
 * getters go through Provide, which keys each path by kind, size and version, while Loaded keeps
 * parsed sets by folder. All files live under Root, which exists as long as the single instance
 * does.
 */
#include "Inputs.h"

#include "Generator.h"

#include <unistd.h>

namespace vorkant::bench {
namespace {

// Shared by both versions of an input, so that they differ only by the edit share.
constexpr std::uint64_t Seed = 20260417;
constexpr double EditShare = 0.1;

double ShareOf(tVersion version) {
  return version == tVersion::Edited ? EditShare : 0;
}

} // namespace

tInputs& tInputs::Get() {
  static tInputs inputs;
  return inputs;
}

// The process id keeps two sessions running at once out of each other's folder.
tInputs::tInputs()
    : Root(std::filesystem::temp_directory_path() /
           ("vorkant-bench-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(Root);
}

tInputs::~tInputs() {
  LoadedSets.clear();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(Root, ignored);
}

// The name must tell apart everything make depends on besides the version, or a request gets
// another input's path. A path is recorded only once make has returned, so a failed generation is
// tried again. The returned reference stays valid because map nodes do not move.
template <typename Make>
const std::filesystem::path& tInputs::Provide(const std::string& name, tVersion version,
                                              Make make) {
  const std::string full = name + (version == tVersion::Edited ? "-edited" : "-base");
  auto found = Generated.find(full);
  if (found != Generated.end()) return found->second;
  const std::filesystem::path path = Root / full;
  make(path, ShareOf(version));
  return Generated.emplace(full, path).first->second;
}

const std::filesystem::path& tInputs::DataSet(int scale, tVersion version) {
  return Provide("set-x" + std::to_string(scale), version, [&](const auto& path, double share) {
    GenerateDataSet(path, {.Scale = scale, .UnitRows = 0, .Seed = Seed, .EditShare = share});
  });
}

const std::filesystem::path& tInputs::UnitTableSet(int rows, tVersion version) {
  return Provide("units-" + std::to_string(rows), version, [&](const auto& path, double share) {
    GenerateDataSet(path, {.Scale = 1, .UnitRows = rows, .Seed = Seed, .EditShare = share});
  });
}

const std::filesystem::path& tInputs::StringFile(int entries, tVersion version) {
  return Provide("strings-" + std::to_string(entries), version,
                 [&](const auto& path, double share) {
                   GenerateStringFile(path, {.Entries = entries, .Seed = Seed, .EditShare = share});
                 });
}

const std::filesystem::path& tInputs::LongSubList(int items) {
  return Provide("sub-list-" + std::to_string(items), tVersion::Base,
                 [&](const auto& path, double) { GenerateLongSubList(path, items, Seed); });
}

const tKVDStructureData& tInputs::Loaded(const std::filesystem::path& folder) {
  // A new folder gets a null pointer here, which marks it as not yet loaded. The key is the path
  // as spelled.
  std::unique_ptr<tKVDStructureData>& data = LoadedSets[folder];
  if (!data) {
    data = std::make_unique<tKVDStructureData>(StructureFile());
    data->LoadDirectory(folder);
  }
  return *data;
}

// Each call wipes what an earlier call with this name left, so callers take the folder once,
// before writing.
std::filesystem::path tInputs::Scratch(const std::string& name) {
  const std::filesystem::path path = Root / "scratch" / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

} // namespace vorkant::bench
