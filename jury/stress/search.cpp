/*
 * Draws each input from its number alone, validates its text and compares the programs on it in
 * parallel, the jobs sharing the reference and a locked map of differences.
 */
#include "search.h"

#include <map>
#include <mutex>

#include "parallel.h"
#include "problem_limits.h"
#include "random_input.h"
#include "validate.h"

namespace dak::jury {

std::string validText(const TestInput& input) {
  std::string text = formatTest(input);
  const std::string problem = validateTest(text, {nmax, 0});
  if (!problem.empty()) {
    throw std::logic_error("an input outside the validator's rules, line " + problem);
  }
  return text;
}

std::optional<Difference> findDifference(const std::string& solution, Reference& reference,
                                         const SearchPlan& plan) {
  std::mutex mutex;
  // Keyed by number because several jobs may each store a difference, in whatever order they
  // finish.
  std::map<std::uint64_t, Difference> found;
  const auto first = firstInParallel(plan.count, plan.jobs, [&](std::size_t index) {
    const std::uint64_t number = index + 1;
    TestInput input = drawInput(plan.seed, number, plan.maxItems);
    Comparison comparison;
    try {
      comparison = compare(solution, reference, validText(input));
    } catch (const ReferenceFailure& failure) {
      // Only this failure gains the input's number; validText's logic_error passes through
      // unchanged.
      throw ReferenceFailure(std::string(failure.what()) + " on input " + std::to_string(number));
    }
    if (comparison.verdict == Verdict::Ok) return false;
    const std::lock_guard<std::mutex> lock(mutex);
    found.emplace(number, Difference{number, std::move(input), std::move(comparison)});
    return true;
  });
  if (!first) return std::nullopt;
  // Index 4 is input 5, stored before its callback returned true, so at() finds it.
  return found.at(*first + 1);
}

}  // namespace dak::jury
