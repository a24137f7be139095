// The libFuzzer entry. The environment variable VORKANT_FUZZ_TARGET names the target to run;
// the value "list" prints the names of all targets instead.
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const vorkant::fuzz::tFuzzTarget* Target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("VORKANT_FUZZ_TARGET");
  Target = vorkant::fuzz::FindTarget(name ? name : "");
  if (Target) return 0;
  if (!name || std::string_view(name) != "list")
    std::fprintf(stderr, "VORKANT_FUZZ_TARGET must name one of these targets:\n");
  for (const vorkant::fuzz::tFuzzTarget& t : vorkant::fuzz::AllTargets())
    std::printf("%s\n", t.Name);
  std::exit(name && std::string_view(name) == "list" ? 0 : 2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Target->Run({reinterpret_cast<const char*>(data), size});
  } catch (const vorkant::fuzz::tBrokenPromise& broken) {
    std::fprintf(stderr, "broken promise: %s\n", broken.What().c_str());
    std::abort();
  }
  return 0;
}
