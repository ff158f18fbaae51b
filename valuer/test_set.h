// The problem's scoring plan: test groups in order of addition, each independent or
// dependent, and the rule that dependent groups count only once the independent groups
// have earned a threshold of points.
#pragma once

#include <cstdint>
#include <vector>

#include "check_results.h"
#include "test_group.h"

namespace dak::valuer {

class TestSet {
 public:
  // `scoring` 0: dependent groups are never scored; otherwise they are scored once the
  // independent groups reach `thresholdPoints`.
  TestSet(std::int32_t scoring, std::int32_t thresholdPoints);

  // Adds a copy of an acceptable group (flag 0 independent, 1 dependent); refuses any
  // other with a message and leaves the set unchanged.
  bool addGroup(const TestGroup& group, std::int32_t flag);

  // Whether the groups cover the tests 1 to testCount exactly once and, unless
  // `expectedTotal` is negative, their scores add up to it. Writes nothing.
  [[nodiscard]] bool validate(std::int32_t expectedTotal) const;

  // The submission's points, or -1 (with a message) when the set fails validation.
  [[nodiscard]] std::int32_t totalScore(const CheckResults& results) const;

  std::int32_t dependentScoring;
  std::int32_t threshold;
  std::uint32_t testCount = 0;
  std::vector<TestGroup> groups;
  std::vector<std::int32_t> dependent;  // parallel to groups: 0 independent, 1 dependent
};

}  // namespace dak::valuer
