#pragma once
// Work of a data set's files done on a second core while the first does other work, with
// failures in the order a loop in turn would raise them: items made one after another until one
// fails, and the caller meets that failure only where the loop would have.

#include <cstddef>
#include <exception>
#include <future>
#include <utility>
#include <vector>

namespace vorkant {

// Items 0 to count-1, as made up to the first that failed, and that failure.
template <typename T> class tMadeInTurn {
public:
  template <typename Make> tMadeInTurn(int count, Make& make) {
    try {
      for (int i = 0; i < count; ++i) Made.push_back(make(i));
    } catch (...) {
      Failure = std::current_exception();
    }
  }

  // Item i; where making it failed, or an earlier item's making did, that failure.
  T& At(int i) {
    const auto at = static_cast<std::size_t>(i);
    if (at >= Made.size()) std::rethrow_exception(Failure);
    return Made[at];
  }

private:
  std::vector<T> Made;
  std::exception_ptr Failure;
};

// Starts making count items on another thread. The future's get() gives the tMadeInTurn; a
// future given up waits for the thread, so nothing it reads may go away before.
template <typename Make>
auto MakeAside(int count, Make make) -> std::future<tMadeInTurn<decltype(make(0))>> {
  return std::async(std::launch::async, [count, make = std::move(make)]() mutable {
    return tMadeInTurn<decltype(make(0))>(count, make);
  });
}

} // namespace vorkant
