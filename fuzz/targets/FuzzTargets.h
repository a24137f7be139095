#pragma once
// The fuzz targets: one function per reader of outside input. libFuzzer drives them (fuzz/), and
// the normal tests replay the inputs that once found a fault (tests/fuzz/).
//
// A target returns normally when the model handled the input, whether it accepted or rejected
// it. It raises tBrokenPromise when the model broke one of its promises (a round trip that does
// not come back, a rejection that does not name its file); any other escaping exception, crash
// or sanitizer report is a fault as well.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vorkant::fuzz {

// Not a std::exception, so that no catch of the model's errors can swallow it.
class tBrokenPromise {
public:
  explicit tBrokenPromise(std::string what) : Text(std::move(what)) {}
  const std::string& What() const { return Text; }

private:
  std::string Text;
};

struct tFuzzTarget {
  const char* Name;
  void (*Run)(std::string_view input);
};

// Every target, by name.
std::span<const tFuzzTarget> AllTargets();
const tFuzzTarget* FindTarget(std::string_view name);

} // namespace vorkant::fuzz
