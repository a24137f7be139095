// Replays every input that once made a fuzz target find a fault (tests/fixtures/fuzz/TARGET/)
// through that target, so that the fault stays fixed.
#include "FuzzTargets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>

using namespace vorkant::fuzz;

namespace {

// Each entry lying directly in a folder under fuzz becomes one case of the suite: the folder's
// name picks the target and the file's bytes, read unchanged, are its input. The list is built
// when the suite is instantiated, so a further input needs no code.
struct tReplay {
  std::string Target;
  std::filesystem::path Input;
};

void PrintTo(const tReplay& replay, std::ostream* out) {
  *out << replay.Target << ": " << replay.Input.filename();
}

std::vector<tReplay> Replays() {
  std::vector<tReplay> all;
  for (const auto& folder :
       std::filesystem::directory_iterator(std::filesystem::path(VORKANT_FIXTURES) / "fuzz")) {
    if (!folder.is_directory()) continue;
    for (const auto& input : std::filesystem::directory_iterator(folder))
      all.push_back({folder.path().filename().string(), input.path()});
  }
  // Directory iteration has no fixed order; sorting by path keeps the cases in the same order on
  // each run.
  std::sort(all.begin(), all.end(),
            [](const tReplay& a, const tReplay& b) { return a.Input < b.Input; });
  return all;
}

std::string TestName(const testing::TestParamInfo<tReplay>& info) {
  // GoogleTest takes letters, digits and underscores here and needs unique names, so one target's
  // inputs must differ in more than punctuation or extension: a-1.bin and a_1.txt would clash.
  std::string name = info.param.Target + "_" + info.param.Input.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class FuzzReplay : public testing::TestWithParam<tReplay> {};

} // namespace

TEST_P(FuzzReplay, HandledWithoutFault) {
  const tFuzzTarget* target = FindTarget(GetParam().Target);
  ASSERT_NE(target, nullptr) << "no fuzz target is named " << GetParam().Target;
  std::ifstream in(GetParam().Input, std::ios::binary);
  const std::string input{std::istreambuf_iterator<char>(in), {}};
  try {
    target->Run(input);
  } catch (const tBrokenPromise& broken) {
    FAIL() << broken.What();
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FuzzReplay, testing::ValuesIn(Replays()), TestName);
