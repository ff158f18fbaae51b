// Judging one solution on one test: the run under the limits, then the checker.
#pragma once

#include <filesystem>
#include <string>

#include "sandbox.h"
#include "solution_run.h"
#include "verdict.h"

namespace dak::jury {

// The child is stopped only at 1.5 times the time limit, so that a run reported as a time
// limit shows whether it would have finished just above it.
inline constexpr double hardLimitFactor = 1.5;

// judge --time-limits lets a run go on to this many times the limit, so that the time-limit
// runs are measured rather than cut off, and the limits that keep every margin can be told.
inline constexpr double measuredLimitFactor = 5;

struct JudgeLimits {
  double timeLimit = 0;      // seconds of CPU; a run that uses more is a time limit
  long long memoryBytes = 0;  // the address space the solution gets; 0: no limit
  Isolation isolation = Isolation::Isolated;
  double stopFactor = hardLimitFactor;  // a run is stopped at this many times the limit
};

struct TestRun {
  Verdict verdict = Verdict::CheckFailed;
  double cpuSeconds = 0;
  bool exited = true;       // how the solution's process ended: through exit with exitCode,
  int exitCode = 0;         // or by the signal
  int signal = 0;
  bool wallKilled = false;  // stopped by the wall clock (it waited instead of computing)
  std::string forbiddenCall;  // the forbidden system call that ended it, if one did
  bool cpuStopped = false;  // stopped at its CPU limit: it would have run longer
  std::string reason;       // the checker's one-line reason, or why the run failed
};

// The limits a solution's run gets: the CPU limit at stopFactor times the time limit
// (the child's limit rounds it up to whole seconds), a wall clock far above it, the memory.
RunLimits solutionLimits(const JudgeLimits& limits);

TestRun judgeTest(const std::string& solution, const std::string& checker,
                  const std::filesystem::path& input, const std::filesystem::path& answer,
                  const JudgeLimits& limits);

}  // namespace dak::jury
