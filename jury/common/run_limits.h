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

// A limit its program cannot raise.
inline ResourceLimit fixedLimit(int resource, rlim_t value) { return {resource, value, value}; }

// The CPU time from `seconds` whole seconds on: SIGXCPU there, SIGKILL a second later.
inline ResourceLimit cpuLimitAt(rlim_t seconds) { return {RLIMIT_CPU, seconds, seconds + 1}; }

// A plain run's CPU time: the limit rounded up to whole seconds, or none.
inline ResourceLimit cpuLimit(const RunLimits& limits) {
  if (limits.cpuSeconds <= 0) return fixedLimit(RLIMIT_CPU, RLIM_INFINITY);
  return cpuLimitAt(static_cast<rlim_t>(std::ceil(limits.cpuSeconds)));
}

// An isolated run's: above the limit, where init stops it, by at least a second, or none.
inline ResourceLimit cpuBackstop(const RunLimits& limits) {
  if (limits.cpuSeconds <= 0) return fixedLimit(RLIMIT_CPU, RLIM_INFINITY);
  return cpuLimitAt(static_cast<rlim_t>(std::floor(limits.cpuSeconds)) + 1);
}

// What every run gets, plain or isolated: no core dumps, the CPU time, the address space
// and the stack (both the memory limit), the size of a file.
inline std::vector<ResourceLimit> plainLimits(const RunLimits& limits) {
  std::vector<ResourceLimit> all{fixedLimit(RLIMIT_CORE, 0)};
  if (limits.cpuSeconds > 0) all.push_back(cpuLimit(limits));
  if (limits.memoryBytes > 0) {
    const auto bytes = static_cast<rlim_t>(limits.memoryBytes);
    all.push_back(fixedLimit(RLIMIT_AS, bytes));
    all.push_back(fixedLimit(RLIMIT_STACK, bytes));
  }
  if (limits.fileBytes > 0) all.push_back(fixedLimit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.fileBytes)));
  return all;
}

// An isolated run's: every limit the kernel knows, none left as it was.
inline std::vector<ResourceLimit> isolatedLimits(const RunLimits& limits, rlim_t openFiles) {
  const rlim_t memory = limits.memoryBytes > 0 ? static_cast<rlim_t>(limits.memoryBytes) : RLIM_INFINITY;
  const rlim_t cpuMicros =
      limits.cpuSeconds > 0 ? static_cast<rlim_t>(std::ceil(limits.cpuSeconds)) * 1000000 : RLIM_INFINITY;
  std::vector<ResourceLimit> all{
      fixedLimit(RLIMIT_CORE, 0),
      cpuBackstop(limits),
      fixedLimit(RLIMIT_AS, memory),
      fixedLimit(RLIMIT_DATA, memory),
      fixedLimit(RLIMIT_RSS, memory),
      fixedLimit(RLIMIT_STACK, limits.memoryBytes > 0 ? memory : defaultStackBytes),
      fixedLimit(RLIMIT_FSIZE, limits.fileBytes > 0 ? static_cast<rlim_t>(limits.fileBytes) : RLIM_INFINITY),
      fixedLimit(RLIMIT_NOFILE, openFiles),
      fixedLimit(RLIMIT_LOCKS, openFiles),
      // Its one process; a new one is forbidden anyway.
      fixedLimit(RLIMIT_NPROC, 1),
      // No memory of its own outside its address space: no locked pages, no message queue.
      fixedLimit(RLIMIT_MEMLOCK, 0),
      fixedLimit(RLIMIT_MSGQUEUE, 0),
      fixedLimit(RLIMIT_SIGPENDING, 64),
      // No higher priority, no real-time scheduling.
      fixedLimit(RLIMIT_NICE, 0),
      fixedLimit(RLIMIT_RTPRIO, 0),
      fixedLimit(RLIMIT_RTTIME, cpuMicros),
  };
  return all;
}

}  // namespace dak::jury
