#pragma once
// A sequence with positional access and insertion in logarithmic-ish time: elements live in
// chunks of bounded size, and a Fenwick tree over the chunk sizes finds the chunk of a position.
// Sorted string lists insert at arbitrary places while they load; a flat vector would make
// loading a large string file quadratic.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorkant {

template <typename T> class ChunkedSequence {
public:
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }

  T& operator[](size_t i) {
    auto [chunk, offset] = Locate(i);
    return Chunks[chunk][offset];
  }
  const T& operator[](size_t i) const { return const_cast<ChunkedSequence&>(*this)[i]; }

  void push_back(T value) {
    if (Chunks.empty() || Chunks.back().size() >= MaxChunk) {
      // The first chunk grows as needed: a list of a few entries must not hold a whole chunk's
      // room. A list that has filled one is long, and gets whole chunks at once.
      Chunks.emplace_back();
      if (Chunks.size() > 1) Chunks.back().reserve(MaxChunk);
      Chunks.back().push_back(std::move(value));
      AppendToIndex();
    } else {
      Chunks.back().push_back(std::move(value));
      AddToIndex(Chunks.size() - 1, +1);
    }
    ++Size;
  }

  // Appends n elements, element k made by make(k); a chunk filled here gets the room it fills,
  // so that a sequence filled at once holds no room to spare.
  template <typename Make> void append(size_t n, Make make) {
    for (size_t k = 0; k < n; ++k) {
      push_back(make(k));
      std::vector<T>& last = Chunks.back();
      if (last.size() == last.capacity()) last.reserve(std::min(MaxChunk, last.size() + n - k - 1));
    }
  }

  void insert(size_t i, T value) {
    if (i == Size) return push_back(std::move(value));
    auto [chunk, offset] = Locate(i);
    auto& c = Chunks[chunk];
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(offset), std::move(value));
    ++Size;
    if (c.size() > MaxChunk) {
      std::vector<T> tail(std::make_move_iterator(c.begin() + MaxChunk / 2),
                          std::make_move_iterator(c.end()));
      c.erase(c.begin() + MaxChunk / 2, c.end());
      Chunks.insert(Chunks.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(tail));
      RebuildIndex();
    } else {
      AddToIndex(chunk, +1);
    }
  }

  void erase(size_t i) {
    auto [chunk, offset] = Locate(i);
    auto& c = Chunks[chunk];
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(offset));
    --Size;
    if (c.empty()) {
      Chunks.erase(Chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
      RebuildIndex();
    } else {
      AddToIndex(chunk, -1);
    }
  }

  void clear() {
    Hint.Forget();
    Chunks.clear();
    Tree.assign(1, 0);
    Size = 0;
  }

  // The first position whose element is not before; every element before it must be. The
  // search runs over the chunks' last elements, then inside one chunk, so no probe has to find
  // the chunk of a position.
  template <typename Before> size_t partition_point(Before before) const {
    auto chunk = std::partition_point(Chunks.begin(), Chunks.end(),
                                      [&](const std::vector<T>& c) { return before(c.back()); });
    if (chunk == Chunks.end()) return Size;
    auto inside = std::partition_point(chunk->begin(), chunk->end(), before);
    return ElementsBefore(static_cast<size_t>(chunk - Chunks.begin())) +
           static_cast<size_t>(inside - chunk->begin());
  }

  // Walks the elements in order chunk by chunk, where indexing would locate each one.
  class const_iterator {
  public:
    const T& operator*() const { return (*Chunk)[Offset]; }
    const T* operator->() const { return &**this; }
    const_iterator& operator++() {
      if (++Offset == Chunk->size()) {
        ++Chunk;
        Offset = 0;
      }
      return *this;
    }
    bool operator==(const const_iterator&) const = default;

  private:
    friend class ChunkedSequence;
    using tChunkIterator = typename std::vector<std::vector<T>>::const_iterator;
    explicit const_iterator(tChunkIterator chunk) : Chunk(chunk) {}
    tChunkIterator Chunk; // no chunk is empty, so the end is the chunk after the last
    size_t Offset = 0;
  };
  const_iterator begin() const { return const_iterator(Chunks.begin()); }
  const_iterator end() const { return const_iterator(Chunks.end()); }

  // Calls f on every element in order; cheaper than indexing one by one.
  template <typename F> void for_each(F&& f) {
    for (auto& c : Chunks)
      for (auto& v : c) f(v);
  }
  template <typename F> void for_each(F&& f) const {
    for (const auto& c : Chunks)
      for (const auto& v : c) f(v);
  }

private:
  static constexpr size_t MaxChunk = 128;

  // The chunk of the position located last, and the position it begins at: loops that walk
  // the positions in order find the chunk of the next one without the tree. Inserting and
  // erasing locate the chunk they change, whose beginning stays; clearing forgets it.
  class tHint {
  public:
    tHint() = default;
    tHint(const tHint&) {}
    tHint& operator=(const tHint&) {
      Forget();
      return *this;
    }
    void Forget() { Packed.store(0, std::memory_order_relaxed); }
    void Set(size_t chunk, size_t start) {
      Packed.store(std::uint64_t{chunk} << StartBits | start, std::memory_order_relaxed);
    }
    std::pair<size_t, size_t> Get() const {
      const std::uint64_t packed = Packed.load(std::memory_order_relaxed);
      return {static_cast<size_t>(packed >> StartBits),
              static_cast<size_t>(packed & ((std::uint64_t{1} << StartBits) - 1))};
    }

  private:
    static constexpr int StartBits = 40;
    std::atomic<std::uint64_t> Packed{0}; // chunk 0 begins at position 0
  };

  std::vector<std::vector<T>> Chunks;
  std::vector<size_t> Tree = std::vector<size_t>(1, 0); // 1-based Fenwick tree of chunk sizes
  size_t Size = 0;
  mutable tHint Hint;

  void RebuildIndex() {
    Tree.assign(Chunks.size() + 1, 0);
    for (size_t k = 1; k <= Chunks.size(); ++k) {
      Tree[k] += Chunks[k - 1].size();
      size_t parent = k + (k & (~k + 1));
      if (parent <= Chunks.size()) Tree[parent] += Tree[k];
    }
  }

  // The node of a new last chunk sums the nodes it covers: appending one chunk after another
  // stays linear in all, where rebuilding the index each time would not.
  void AppendToIndex() {
    const size_t k = Chunks.size();
    size_t sum = Chunks.back().size();
    for (size_t child = k - 1; child > k - (k & (~k + 1)); child -= child & (~child + 1))
      sum += Tree[child];
    Tree.push_back(sum);
  }

  void AddToIndex(size_t chunk, int delta) {
    for (size_t k = chunk + 1; k < Tree.size(); k += k & (~k + 1))
      Tree[k] = static_cast<size_t>(static_cast<std::ptrdiff_t>(Tree[k]) + delta);
  }

  size_t ElementsBefore(size_t chunk) const {
    size_t sum = 0;
    for (size_t k = chunk; k > 0; k -= k & (~k + 1)) sum += Tree[k];
    return sum;
  }

  // The chunk holding position i and the offset inside it; i < Size.
  std::pair<size_t, size_t> Locate(size_t i) const {
    auto [chunk, start] = Hint.Get();
    for (size_t next = chunk + 2; chunk < next && chunk < Chunks.size() && i >= start; ++chunk) {
      if (i - start < Chunks[chunk].size()) {
        Hint.Set(chunk, start);
        return {chunk, i - start};
      }
      start += Chunks[chunk].size();
    }
    size_t pos = 0, rest = i, step = 1;
    while (step * 2 < Tree.size()) step *= 2;
    for (; step > 0; step /= 2)
      if (pos + step < Tree.size() && Tree[pos + step] <= rest) {
        pos += step;
        rest -= Tree[pos];
      }
    Hint.Set(pos, i - rest);
    return {pos, rest};
  }
};

} // namespace vorkant
