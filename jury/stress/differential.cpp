#include "differential.h"

#include <filesystem>

#include "files.h"
#include "solution_run.h"

namespace dak::jury {
namespace {

// Answers kept for reuse: enough for the inputs of a search and its shrinking, never a
// machine's memory, whatever the count of inputs or their size.
constexpr std::size_t rememberedInputs = 1 << 14;
constexpr std::size_t rememberedTextBytes = 4096;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Each thread compares one input at a time, in a directory of its own kept for all of them.
const std::filesystem::path& scratchDir() {
  thread_local const FreshDir dir("dak-stress");
  return dir.path();
}

}  // namespace

Reference::Reference(std::string program, Judging judging)
    : program_(std::move(program)), judging_(std::move(judging)) {}

std::string Reference::answer(const std::string& text, const std::filesystem::path& input) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto known = answers_.find(text);
    if (known != answers_.end()) return known->second;
  }
  const JudgeLimits& limits = judging_.limits;
  const SolutionRun run = runSolution(program_, input, solutionLimits(limits), limits.isolation);
  if (!run.result.succeeded() || !run.output) {
    const std::string error = run.errorOutput.substr(0, run.errorOutput.find('\n'));
    throw ReferenceFailure("the reference " + baseName(program_) + " " +
                           (run.result.succeeded() ? std::string("left no output file")
                                                   : describeEnd(run.result)) +
                           (error.empty() ? "" : ": " + error));
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  if (answers_.size() < rememberedInputs && text.size() <= rememberedTextBytes) {
    answers_.emplace(text, *run.output);
  }
  return *run.output;
}

Comparison compare(const std::string& solution, Reference& reference, const std::string& text) {
  const std::filesystem::path input = scratchDir() / "input";
  writeWholeFile(input, text);
  Comparison comparison;
  comparison.referenceOutput = reference.answer(text, input);
  const JudgeLimits& limits = reference.judging().limits;
  const SolutionRun run = runSolution(solution, input, solutionLimits(limits), limits.isolation);
  comparison.solutionOutput = run.output.value_or("");
  // The common case needs nothing more: the same answer, within the time limit.
  if (run.result.succeeded() && !run.result.wallKilled &&
      run.result.cpuSeconds <= limits.timeLimit && run.output &&
      shownAnswer(*run.output) == shownAnswer(comparison.referenceOutput)) {
    return comparison;
  }
  // Anything else is the judge's to decide, with the reference's output as the answer.
  const std::filesystem::path answer = scratchDir() / "answer";
  writeWholeFile(answer, comparison.referenceOutput);
  const TestRun judged = judgeTest(solution, reference.judging().checker, input, answer, limits);
  if (judged.verdict == Verdict::CheckFailed) {
    throw std::runtime_error("the checker failed on the answer of the reference " +
                             baseName(reference.program()) + ": " + judged.reason);
  }
  comparison.verdict = judged.verdict;
  comparison.reason = judged.reason;
  return comparison;
}

std::string shownAnswer(const std::string& output) {
  std::size_t begin = 0;
  std::size_t end = output.size();
  while (begin < end && isSpace(output[begin])) ++begin;
  while (end > begin && isSpace(output[end - 1])) --end;
  return output.substr(begin, end - begin);
}

}  // namespace dak::jury
