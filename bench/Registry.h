#pragma once
// Every measured operation is registered beside the references it is judged against: its floor,
// the least work that does the same job, and where one exists the tool a modder would run
// instead. A reference's benchmark is named by its kind, a colon and the operation's name, so
// the report pairs "floor:strings/load/1000" with "strings/load/1000".

#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorkant::bench {

using tBody = std::function<void(benchmark::State&)>;

enum class tReferenceKind { Floor, Tool };

struct tReference {
  tReferenceKind Kind;
  tBody Body;
  std::string Description; // one line for the report
};

// What every benchmark of one operation gets alike: arguments, unit, complexity.
using tSetup = std::function<void(benchmark::internal::Benchmark*)>;

void RegisterMeasured(const std::string& name, tBody body,
                      const std::vector<tReference>& references, const tSetup& setup);

// "floor:" or "tool:"; the report reads names with them.
std::string ReferencePrefix(tReferenceKind kind);

// The description of a reference, by the operation's name and the reference's kind.
const std::map<std::string, std::string>& ReferenceDescriptions();
std::string DescriptionKey(const std::string& name, tReferenceKind kind);

} // namespace vorkant::bench
