#pragma once
// What both generators share: a seeded random source that gives the same numbers everywhere,
// and the mark an edit leaves in a text.

#include <cstdint>
#include <string_view>

namespace vorkant::bench {

// SplitMix64: unlike the standard distributions, the same sequence on every platform.
class tRandom {
public:
  explicit tRandom(std::uint64_t seed) : State(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 for n >= 1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

private:
  std::uint64_t State;
};

// The seed of one element of a generated set (a row, an entry, an item), so that each element
// is the same whatever else the set holds or edits.
inline std::uint64_t SeedOf(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0,
                            std::uint64_t c = 0) {
  tRandom mix(seed ^ (a * 0x100000001B3ull) ^ (b << 21) ^ (c << 42));
  return mix.Next();
}

// Whether the element of that seed is edited, for a share between 0 and 1.
inline bool IsEdited(std::uint64_t elementSeed, double share) {
  return tRandom(elementSeed ^ 0xED17ull).Chance(share);
}

// The word an edit adds to a string or a sub-list item: "правка" in Windows-1251.
inline constexpr std::string_view EditWord = "\xEF\xF0\xE0\xE2\xEA\xE0";

} // namespace vorkant::bench
