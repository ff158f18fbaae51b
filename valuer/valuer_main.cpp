// Turns the verdicts of one judged submission, read from standard input, into its points
// for the problem, written to standard output.
#include <cstdio>

#include "check_results.h"
#include "problem_test_set.h"
#include "test_set.h"

namespace {
// Tells the contest system that the valuer's own test set is broken.
constexpr int brokenTestSetStatus = 43;
}  // namespace

int main() {
  const dak::valuer::TestSet tests = dak::valuer::makeProblemTestSet();
  if (!tests.validate(dak::valuer::problemTotalScore)) {
    return brokenTestSetStatus;
  }
  // A failed read leaves results in which no test passed; the submission is scored anyway.
  const dak::valuer::CheckResults results(stdin);
  std::printf("%d", tests.totalScore(results));
  return 0;
}
