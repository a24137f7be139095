/*
 * Registers benchmarks with the library and remembers what the report later needs to print beside
 * them. RegisterMeasured files the descriptions of references and RegisterProcess the command
 * lines, in two maps that are filled during registration and read through const accessors
 * afterwards.
 */
#include "Registry.h"

namespace vorkant::bench {
namespace {

// A local static is built on first use, so registration works however early it is called.
std::map<std::string, std::string>& Descriptions() {
  static std::map<std::string, std::string> descriptions;
  return descriptions;
}

std::map<std::string, tProcessCommands>& Processes() {
  static std::map<std::string, tProcessCommands> processes;
  return processes;
}

} // namespace

std::string ReferencePrefix(tReferenceKind kind) {
  return kind == tReferenceKind::Floor ? "floor:" : "tool:";
}

// The name carries no arguments: "strings/load" gives "floor:strings/load", one description for
// all sizes. A second reference of the same kind would overwrite the first one's.
std::string DescriptionKey(const std::string& name, tReferenceKind kind) {
  return ReferencePrefix(kind) + name;
}

const std::map<std::string, std::string>& ReferenceDescriptions() {
  return Descriptions();
}

void RegisterMeasured(const std::string& name, tBody body,
                      const std::vector<tReference>& references, const tSetup& setup) {
  // Files and child processes are part of the work: wall time is what a user waits.
  auto add = [&](const std::string& fullName, tBody run) {
    auto* b = benchmark::RegisterBenchmark(fullName.c_str(), std::move(run));
    b->UseRealTime();
    // The same setup for an operation and its references gives them the same arguments, without
    // which their names would not pair.
    setup(b);
  };
  add(name, std::move(body));
  for (const tReference& reference : references) {
    add(ReferencePrefix(reference.Kind) + name, reference.Body);
    Descriptions()[DescriptionKey(name, reference.Kind)] = reference.Description;
  }
}

// With manual time the body has to set the iteration's time itself.
void RegisterProcess(const std::string& name, tBody body, const tProcessCommands& commands) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(body))
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  Processes()[name] = commands;
}

const std::map<std::string, tProcessCommands>& ProcessCommands() {
  return Processes();
}

} // namespace vorkant::bench
