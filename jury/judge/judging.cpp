#include "judging.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <optional>

#include "files.h"

namespace dak::jury {
namespace {

// A solution writes one number; a larger file is a broken run, not an answer to read.
constexpr long long outputLimit = 64LL << 20;

// A failed run counts as a memory limit when the same run succeeds with this many times
// the memory, or uses more than the limit there (a bound all the same, so that no run
// takes the machine's).
constexpr long long memoryRetryFactor = 4;

RunLimits withMemory(const JudgeLimits& limits, long long memoryBytes) {
  RunLimits run;
  run.cpuSeconds = limits.timeLimit * limits.stopFactor;
  // Real time for a run that waits instead of computing; far above the CPU limit, so that
  // on a busy machine a run still ends by its CPU time, the measure of the margins.
  run.wallSeconds = 4 * std::ceil(run.cpuSeconds) + 2;
  run.memoryBytes = memoryBytes;
  run.fileBytes = outputLimit;
  return run;
}

bool timedOut(const RunResult& result, const JudgeLimits& limits) {
  return result.wallKilled || result.cpuKilled || result.cpuSeconds > limits.timeLimit ||
         (!result.exited && result.signal == SIGXCPU);
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct Checked {
  Verdict verdict;
  std::string reason;
};

Checked checkOutput(const std::string& checker, const std::filesystem::path& input,
                    const std::optional<std::string>& output,
                    const std::filesystem::path& answer) {
  const RunDir dir("dak-check");
  const std::filesystem::path outputFile = dir.work() / problemOutputFile;
  // No file at all when the run left none, so that the checker tells the two apart.
  if (output) std::ofstream(outputFile, std::ios::binary) << *output;
  RunRequest request;
  request.program = checker;
  request.args = {std::filesystem::absolute(input).string(), outputFile.string(),
                  std::filesystem::absolute(answer).string()};
  request.workDir = dir.work();
  request.stderrPath = dir.beside("stderr");
  request.limits = {60, 120, 0, 1 << 20};
  const RunResult checked = runLimited(request);
  const std::string reason = firstLine(readWholeFile(request.stderrPath).value_or(""));
  if (!checked.exited) return {Verdict::CheckFailed, "the checker was ended by signal " +
                                                         std::to_string(checked.signal)};
  switch (checked.exitCode) {
    case 0: return {Verdict::Ok, reason};
    case 4: return {Verdict::PresentationError, reason};
    case 5: return {Verdict::WrongAnswer, reason};
    default:
      return {Verdict::CheckFailed,
              "the checker exited with status " + std::to_string(checked.exitCode) +
                  (reason.empty() ? "" : ": " + reason)};
  }
}

// The retries with more memory run in parallel with the other runs; this bounds how many
// run at once, so that together they take no more than half of the machine's memory.
class RetryGate {
 public:
  void enter(long long bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    free_.wait(lock, [&] { return inUse_ == 0 || inUse_ + bytes <= budget(); });
    inUse_ += bytes;
  }
  void leave(long long bytes) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      inUse_ -= bytes;
    }
    free_.notify_all();
  }

 private:
  static long long budget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize / 2 : 1LL << 30;
  }
  std::mutex mutex_;
  std::condition_variable free_;
  long long inUse_ = 0;
};

RetryGate retryGate;

bool isMemoryLimit(const std::string& solution, const std::filesystem::path& input,
                   const JudgeLimits& limits) {
  const long long more = limits.memoryBytes * memoryRetryFactor;
  retryGate.enter(more);
  SolutionRun retry;
  try {
    retry = runSolution(solution, input, withMemory(limits, more), limits.isolation);
  } catch (...) {
    retryGate.leave(more);
    throw;
  }
  retryGate.leave(more);
  const RunResult& result = retry.result;
  return (result.succeeded() && !timedOut(result, limits)) ||
         result.peakResidentBytes > limits.memoryBytes;
}

}  // namespace

RunLimits solutionLimits(const JudgeLimits& limits) {
  return withMemory(limits, limits.memoryBytes);
}

TestRun judgeTest(const std::string& solution, const std::string& checker,
                  const std::filesystem::path& input, const std::filesystem::path& answer,
                  const JudgeLimits& limits) {
  const SolutionRun solved = runSolution(solution, input, solutionLimits(limits), limits.isolation);
  const RunResult& result = solved.result;
  TestRun run;
  run.cpuSeconds = result.cpuSeconds;
  run.exited = result.exited;
  run.exitCode = result.exitCode;
  run.signal = result.signal;
  run.wallKilled = result.wallKilled;
  run.forbiddenCall = result.forbiddenCall;
  // The soft CPU limit sends SIGXCPU, the hard one a second later SIGKILL (which also ends
  // a forbidden call).
  run.cpuStopped = !result.exited && !result.wallKilled && !result.filtered() &&
                   (result.signal == SIGXCPU || result.signal == SIGKILL);
  run.reason = "the run " + describeEnd(result);
  if (timedOut(result, limits)) {
    run.verdict = Verdict::TimeLimit;
  } else if (result.filtered()) {
    run.verdict = Verdict::SecurityViolation;
  } else if (!result.succeeded()) {
    run.verdict = limits.memoryBytes > 0 && isMemoryLimit(solution, input, limits)
                      ? Verdict::MemoryLimit
                      : Verdict::RuntimeError;
  } else {
    const Checked checked = checkOutput(checker, input, solved.output, answer);
    run.verdict = checked.verdict;
    run.reason = checked.reason;
  }
  return run;
}

}  // namespace dak::jury
