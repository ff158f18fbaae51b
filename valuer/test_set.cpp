#include "test_set.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "wrapping.h"

namespace dak::valuer {
namespace {

constexpr char refusedGroupMessage[] = "! tried to add an incorrect test group, ignored\n";
constexpr char brokenSetMessage[] = "! unable to calculate the total score: tests set is broken\n";

constexpr std::int32_t independentFlag = 0;
constexpr std::int32_t dependentFlag = 1;

// The points one group earns from the results. A test counts as passed when the results
// hold its verdict and the verdict was a pass; tests beyond the verdicts read count as
// failed, so the walk ends at the last verdict and never leaves `passed`.
std::int32_t groupPoints(const TestGroup& group, const CheckResults& results) {
  const std::uint64_t verdicts = std::min<std::uint64_t>(
      results.testCount > 0 ? static_cast<std::uint64_t>(results.testCount) : 0,
      results.passed.size());
  const std::uint64_t end = std::min<std::uint64_t>(group.last, verdicts);
  std::int32_t points = 0;
  std::uint64_t passedTests = 0;
  for (std::uint64_t t = std::max<std::uint64_t>(group.first, 1); t <= end; ++t) {
    if (results.passed[t - 1]) {
      points = wrappingAdd(points, group.testScore(static_cast<std::uint32_t>(t)));
      ++passedTests;
    }
  }
  if (group.kind == AllOrNothing) {
    return passedTests == rangeSize(group.first, group.last) ? group.score : 0;
  }
  return points;
}

}  // namespace

TestSet::TestSet(std::int32_t scoring, std::int32_t thresholdPoints)
    : dependentScoring(scoring), threshold(thresholdPoints) {}

bool TestSet::addGroup(const TestGroup& group, std::int32_t flag) {
  if (!group.isAcceptable()) {
    std::fputs(refusedGroupMessage, stderr);
    return false;
  }
  groups.push_back(group);
  dependent.push_back(flag);
  testCount += static_cast<std::uint32_t>(rangeSize(group.first, group.last));
  return true;
}

bool TestSet::validate(std::int32_t expectedTotal) const {
  // Checked range by range rather than test by test, so that a group of billions of tests
  // needs neither a bit per test nor a walk over them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  ranges.reserve(groups.size());
  std::uint64_t covered = 0;
  std::int32_t total = 0;
  for (const TestGroup& group : groups) {
    if (group.first <= group.last) {
      if (group.first == 0 || group.last > testCount) {
        return false;
      }
      ranges.emplace_back(group.first, group.last);
      covered += rangeSize(group.first, group.last);
    }
    total = wrappingAdd(total, group.score);
  }
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first <= ranges[i - 1].second) {
      return false;  // a test in two groups
    }
  }
  if (covered != testCount) {
    return false;
  }
  return expectedTotal < 0 || total == expectedTotal;
}

std::int32_t TestSet::totalScore(const CheckResults& results) const {
  if (!validate(-1)) {
    std::fputs(brokenSetMessage, stderr);
    return -1;
  }
  const auto pass = [&](std::int32_t flag, std::int32_t sum) {
    for (std::size_t i = 0; i < groups.size() && i < dependent.size(); ++i) {
      if (dependent[i] == flag) {
        sum = wrappingAdd(sum, groupPoints(groups[i], results));
      }
    }
    return sum;
  };
  const std::int32_t independentSum = pass(independentFlag, 0);
  if (dependentScoring == 0 || independentSum < threshold) {
    return independentSum;
  }
  return pass(dependentFlag, independentSum);
}

}  // namespace dak::valuer
