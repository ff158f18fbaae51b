#include "judging.h"

#include <cmath>
#include <csignal>

#include "solution_run.h"

namespace dak::jury {
namespace {

// A solution writes one number; a larger file is a broken run, not an answer to read.
constexpr long long outputLimit = 64LL << 20;

// A failed run counts as a memory limit when it fails under the limit and not with this
// many times the memory (a bound all the same, so that no run takes the machine's).
constexpr long long memoryRetryFactor = 4;

RunLimits withMemory(const JudgeLimits& limits, long long memoryBytes) {
  RunLimits run;
  run.cpuSeconds = limits.timeLimit * hardLimitFactor;
  // Real time for a run that waits instead of computing; far above the CPU limit, so that
  // on a busy machine a run still ends by its CPU time, the measure of the margins.
  run.wallSeconds = 4 * std::ceil(run.cpuSeconds) + 2;
  run.memoryBytes = memoryBytes;
  run.fileBytes = outputLimit;
  return run;
}

bool timedOut(const RunResult& result, const JudgeLimits& limits) {
  return result.wallKilled || result.cpuSeconds > limits.timeLimit ||
         (!result.exited && result.signal == SIGXCPU);
}

Verdict checkOutput(const std::string& checker, const std::filesystem::path& input,
                    const std::filesystem::path& work, const std::filesystem::path& answer) {
  RunRequest request;
  request.program = checker;
  request.args = {std::filesystem::absolute(input).string(),
                  (work / problemOutputFile).string(),
                  std::filesystem::absolute(answer).string()};
  request.workDir = work;
  request.limits = {60, 120, 0, 0};
  const RunResult checked = runLimited(request);
  if (!checked.exited) return Verdict::CheckFailed;
  switch (checked.exitCode) {
    case 0: return Verdict::Ok;
    case 4: return Verdict::PresentationError;
    case 5: return Verdict::WrongAnswer;
    default: return Verdict::CheckFailed;
  }
}

bool succeedsWithMoreMemory(const std::string& solution, const std::filesystem::path& input,
                            const JudgeLimits& limits) {
  bool succeeded = false;
  runSolution(solution, input, withMemory(limits, limits.memoryBytes * memoryRetryFactor),
              [&](const RunResult& result, const std::filesystem::path&) {
                succeeded = result.succeeded() && !timedOut(result, limits);
              });
  return succeeded;
}

}  // namespace

RunLimits solutionLimits(const JudgeLimits& limits) {
  return withMemory(limits, limits.memoryBytes);
}

TestRun judgeTest(const std::string& solution, const std::string& checker,
                  const std::filesystem::path& input, const std::filesystem::path& answer,
                  const JudgeLimits& limits) {
  TestRun run;
  bool failed = false;
  runSolution(solution, input, solutionLimits(limits),
              [&](const RunResult& result, const std::filesystem::path& work) {
                run.cpuSeconds = result.cpuSeconds;
                if (timedOut(result, limits)) {
                  run.verdict = Verdict::TimeLimit;
                } else if (!result.succeeded()) {
                  failed = true;
                } else {
                  run.verdict = checkOutput(checker, input, work, answer);
                }
              });
  if (failed) {
    run.verdict = limits.memoryBytes > 0 && succeedsWithMoreMemory(solution, input, limits)
                      ? Verdict::MemoryLimit
                      : Verdict::RuntimeError;
  }
  return run;
}

}  // namespace dak::jury
