// The diagnosis against the load over every input of the fuzz corpus (tests/fixtures/fuzz/), each
// put in place of each file of a game the load accepts: the diagnosis never fails, and it finds
// an error exactly when the load or the check of its tables refuses the folder.
#include "FuzzTargets.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace vorkant::fuzz;

namespace {

const std::filesystem::path Fixtures = VORKANT_FIXTURES;

// The bytes of every file under the folder.
void AddFilesUnder(const std::filesystem::path& folder, std::vector<std::string>& inputs) {
  for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
    if (file.is_regular_file()) {
      std::ifstream in(file.path(), std::ios::binary);
      inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    }
}

std::vector<std::string> CorpusInputs() {
  std::vector<std::string> inputs;
  AddFilesUnder(Fixtures / "fuzz", inputs);
  // The game's own files too, each put in place of every other.
  AddFilesUnder(Fixtures / "diagnose" / "clean-game", inputs);
  return inputs;
}

} // namespace

TEST(DiagnosisProperty, AgreesWithTheLoadOverTheCorpus) {
  const tFuzzTarget* diagnosis = FindTarget("diagnosis");
  ASSERT_NE(diagnosis, nullptr);
  const size_t gameFiles = std::distance(
      std::filesystem::recursive_directory_iterator(Fixtures / "diagnose" / "clean-game"),
      std::filesystem::recursive_directory_iterator{});
  for (const std::string& content : CorpusInputs())
    for (size_t index = 0; index < gameFiles; ++index) {
      try {
        diagnosis->Run(std::string(1, static_cast<char>(index)) + content);
      } catch (const tBrokenPromise& broken) {
        ADD_FAILURE() << "file " << index << ": " << broken.What();
      }
    }
}
