// The resource limits a run gets, each set soft = hard so that the program cannot raise
// it, and none inherited from the shell the judge was started from. The only exception is
// CPU time: the soft limit stops the program with SIGXCPU, the hard one a second later with
// SIGKILL should it catch the first. An isolated run is stopped at its CPU limit exactly by
// its init, and these are only the backstop, a whole second beyond.
#pragma once

#include <sys/resource.h>

#include <cmath>
#include <vector>

#include "sandbox.h"

namespace dak::jury {

struct ResourceLimit {
  int resource;
  rlim_t soft;
  rlim_t hard;
};

// The stack of a run without a memory limit.
inline constexpr rlim_t defaultStackBytes = 8 << 20;

// The CPU time: whole seconds, rounded up, or none.
inline ResourceLimit cpuLimit(const RunLimits& limits) {
  if (limits.cpuSeconds <= 0) return {RLIMIT_CPU, RLIM_INFINITY, RLIM_INFINITY};
  const auto seconds = static_cast<rlim_t>(std::ceil(limits.cpuSeconds));
  return {RLIMIT_CPU, seconds, seconds + 1};
}

// An isolated run's: above the limit, where init stops it, by at least a second.
inline ResourceLimit cpuBackstop(const RunLimits& limits) {
  if (limits.cpuSeconds <= 0) return {RLIMIT_CPU, RLIM_INFINITY, RLIM_INFINITY};
  const auto seconds = static_cast<rlim_t>(std::floor(limits.cpuSeconds)) + 1;
  return {RLIMIT_CPU, seconds, seconds + 1};
}

// What every run gets, plain or isolated: no core dumps, the CPU time, the address space
// and the stack (both the memory limit), the size of a file.
inline std::vector<ResourceLimit> plainLimits(const RunLimits& limits) {
  const auto both = [](int resource, rlim_t value) { return ResourceLimit{resource, value, value}; };
  std::vector<ResourceLimit> all{both(RLIMIT_CORE, 0)};
  if (limits.cpuSeconds > 0) all.push_back(cpuLimit(limits));
  if (limits.memoryBytes > 0) {
    const auto bytes = static_cast<rlim_t>(limits.memoryBytes);
    all.push_back(both(RLIMIT_AS, bytes));
    all.push_back(both(RLIMIT_STACK, bytes));
  }
  if (limits.fileBytes > 0) all.push_back(both(RLIMIT_FSIZE, static_cast<rlim_t>(limits.fileBytes)));
  return all;
}

// An isolated run's: every limit the kernel knows, none left as it was.
inline std::vector<ResourceLimit> isolatedLimits(const RunLimits& limits, rlim_t openFiles) {
  const auto both = [](int resource, rlim_t value) { return ResourceLimit{resource, value, value}; };
  const rlim_t memory = limits.memoryBytes > 0 ? static_cast<rlim_t>(limits.memoryBytes) : RLIM_INFINITY;
  const rlim_t cpuMicros =
      limits.cpuSeconds > 0 ? static_cast<rlim_t>(std::ceil(limits.cpuSeconds)) * 1000000 : RLIM_INFINITY;
  std::vector<ResourceLimit> all{
      both(RLIMIT_CORE, 0),
      cpuBackstop(limits),
      both(RLIMIT_AS, memory),
      both(RLIMIT_DATA, memory),
      both(RLIMIT_RSS, memory),
      both(RLIMIT_STACK, limits.memoryBytes > 0 ? memory : defaultStackBytes),
      both(RLIMIT_FSIZE, limits.fileBytes > 0 ? static_cast<rlim_t>(limits.fileBytes) : RLIM_INFINITY),
      both(RLIMIT_NOFILE, openFiles),
      both(RLIMIT_LOCKS, openFiles),
      // Its one process; a new one is forbidden anyway.
      both(RLIMIT_NPROC, 1),
      // No memory of its own outside its address space: no locked pages, no message queue.
      both(RLIMIT_MEMLOCK, 0),
      both(RLIMIT_MSGQUEUE, 0),
      both(RLIMIT_SIGPENDING, 64),
      // No higher priority, no real-time scheduling.
      both(RLIMIT_NICE, 0),
      both(RLIMIT_RTPRIO, 0),
      both(RLIMIT_RTTIME, cpuMicros),
  };
  return all;
}

}  // namespace dak::jury
