// Judging one solution on one test: the run under the limits, then the checker.
#pragma once

#include <filesystem>
#include <string>

#include "verdict.h"

namespace dak::jury {

struct JudgeLimits {
  double timeLimit = 0;      // seconds of CPU; a run that uses more is a time limit
  long long memoryBytes = 0;  // the address space the solution gets; 0: no limit
};

// The child is stopped only at 1.5 times the time limit, so that a run reported as a time
// limit shows whether it would have finished just above it.
inline constexpr double hardLimitFactor = 1.5;

struct TestRun {
  Verdict verdict = Verdict::CheckFailed;
  double cpuSeconds = 0;
};

TestRun judgeTest(const std::string& solution, const std::string& checker,
                  const std::filesystem::path& input, const std::filesystem::path& answer,
                  const JudgeLimits& limits);

}  // namespace dak::jury
