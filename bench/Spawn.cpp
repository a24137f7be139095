// vorkant-bench-spawn PROGRAM [ARGUMENTS...]
// Runs the program, searched on PATH, as its child with the streams, working folder and
// environment it got itself, and writes on SpawnFiguresDescriptor what the benchmarks measure of
// it: the wait status, the wall-clock time from start to end and the peak resident memory. The
// kernel counts a new process's peak from that of the process it was spawned from, so the large
// benchmark program starts this small one in between.
#include "Processes.h"

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using vorkant::bench::SpawnFiguresDescriptor;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, SpawnFiguresDescriptor);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failure = ::posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ);
  if (failure != 0) {
    ::dprintf(SpawnFiguresDescriptor, "error %d\n", failure);
    return 1;
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) != child) return 1;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  ::dprintf(SpawnFiguresDescriptor, "%d %.9f %lld\n", status, elapsed.count(),
            static_cast<long long>(usage.ru_maxrss) * 1024);
  return 0;
}
