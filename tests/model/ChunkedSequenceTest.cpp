#include "ChunkedSequence.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using vorkant::ChunkedSequence;

namespace {

void ExpectSame(const ChunkedSequence<int>& sequence, const std::vector<int>& expected) {
  ASSERT_EQ(sequence.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(sequence[i], expected[i]) << i;
  std::vector<int> walked;
  sequence.for_each([&](int v) { walked.push_back(v); });
  EXPECT_EQ(walked, expected);
}

} // namespace

// Appends fill many chunks, then inserts split them and erases empty them, in random order:
// every position must still find its element through the chunk index.
TEST(ChunkedSequence, PositionsFollowAppendsInsertsAndErases) {
  ChunkedSequence<int> sequence;
  std::vector<int> expected;
  for (int i = 0; i < 5000; ++i) {
    sequence.push_back(i);
    expected.push_back(i);
  }
  ExpectSame(sequence, expected);
  std::mt19937 random(17);
  for (int step = 0; step < 20000; ++step) {
    const int op = static_cast<int>(random() % 3);
    if (op == 0 || expected.empty()) {
      size_t at = random() % (expected.size() + 1);
      sequence.insert(at, -step);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), -step);
    } else if (op == 1) {
      size_t at = random() % expected.size();
      sequence.erase(at);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      sequence.push_back(step);
      expected.push_back(step);
    }
  }
  ExpectSame(sequence, expected);
  sequence.clear();
  expected.clear();
  for (int i = 0; i < 300; ++i) {
    sequence.push_back(i);
    expected.push_back(i);
  }
  ExpectSame(sequence, expected);
}

TEST(ChunkedSequence, PartitionPointCountsTheElementsBefore) {
  ChunkedSequence<int> sequence;
  for (int i = 0; i < 1000; ++i) sequence.push_back(2 * i);
  for (int probe : {-1, 0, 1, 255, 256, 257, 1998, 1999, 5000})
    EXPECT_EQ(sequence.partition_point([&](int v) { return v < probe; }),
              static_cast<size_t>(std::clamp((probe + 1) / 2, 0, 1000)))
        << probe;
}

// Positions are read right after each change, in order and out of it, so that the chunk found
// for the position read before may no longer hold the next one.
TEST(ChunkedSequence, EveryPositionIsFoundRightAfterEachChange) {
  ChunkedSequence<int> sequence;
  std::vector<int> expected;
  std::mt19937 random(23);
  size_t lastRead = 0;
  for (int step = 0; step < 20000; ++step) {
    if (step % 2000 == 1999) {
      // Refilled with no read in between: the chunk of the last read may now begin elsewhere.
      const size_t refill = expected.size() + 500;
      sequence.clear();
      expected.clear();
      for (size_t k = 0; k < refill; ++k) {
        sequence.push_back(static_cast<int>(k));
        expected.push_back(static_cast<int>(k));
      }
      ASSERT_EQ(sequence[lastRead], expected[lastRead]) << "step " << step;
    }
    const size_t at = random() % (expected.size() + 1);
    switch (random() % 8) {
    case 0:
      if (at < expected.size()) {
        sequence.erase(at);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
      }
      break;
    case 1:
    case 2:
      sequence.insert(at, step);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), step);
      break;
    default:
      sequence.push_back(step);
      expected.push_back(step);
    }
    if (expected.empty()) continue;
    const size_t read = lastRead = random() % expected.size();
    for (size_t i : {read, std::min(read + 1, expected.size() - 1), size_t{0}, read})
      ASSERT_EQ(sequence[i], expected[i]) << "step " << step << ", position " << i;
  }
  const ChunkedSequence<int> copy = sequence;
  ExpectSame(copy, expected);
}
