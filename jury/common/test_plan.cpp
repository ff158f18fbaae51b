/*
 * Joins the valuer's test groups with the jury's own constraints and answers lookups by test
 * number. testPlan builds the plan at its first call and keeps it; groupOf searches it and throws
 * for a number in no group. The file names need only the serve patterns, not the plan.
 */
#include "test_plan.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "problem_limits.h"
#include "problem_test_set.h"
#include "serve_cfg.h"

namespace dak::jury {
namespace {

struct Constraints {
  int maxItems;
  int minGain;
  const char* about;
};

// One row per valuer group, in its order.
constexpr std::array<Constraints, 6> groupConstraints{{
    {3, 0, "the two worked examples"},
    {10, 0, "N <= 10"},
    {1000, 0, "N <= 1000"},
    {10000, 0, "N <= 10000"},
    {nmax, 1, "b >= 1: every item can reach the target"},
    {nmax, 0, "no further constraints"},
}};

TestPlan buildPlan() {
  const valuer::TestSet set = valuer::makeProblemTestSet();
  // Rows and groups are matched by position alone: a changed count is noticed here, a changed
  // order is not.
  if (set.groups.size() != groupConstraints.size() || set.dependent.size() != set.groups.size()) {
    throw std::logic_error("the jury's group constraints do not match the valuer's groups");
  }
  TestPlan plan;
  plan.threshold = set.threshold;
  for (std::size_t i = 0; i < set.groups.size(); ++i) {
    const valuer::TestGroup& source = set.groups[i];
    Group group;
    group.number = static_cast<int>(i) + 1;
    group.first = static_cast<int>(source.first);
    group.last = static_cast<int>(source.last);
    group.points = source.score;
    group.dependent = set.dependent[i] != 0;
    group.maxItems = groupConstraints[i].maxItems;
    group.minGain = groupConstraints[i].minGain;
    group.about = groupConstraints[i].about;
    // Each group starts right after the one before and holds at least one test: after a group
    // ending at test 5, the next must start at 6. So testCount ends as the last group's last test.
    if (group.first != plan.testCount + 1 || group.last < group.first) {
      throw std::logic_error("the valuer's groups do not cover the tests in order");
    }
    plan.testCount = group.last;
    plan.groups.push_back(group);
  }
  return plan;
}

template <std::size_t Size>
std::string numbered(int test, const char (&pattern)[Size]) {
  // Size already counts the pattern's NUL. The 16 spare characters are enough for a plain 32-bit
  // int, at most 11 with its sign; snprintf would cut a longer name.
  std::array<char, Size + 16> name{};
  std::snprintf(name.data(), name.size(), pattern, test);
  return name.data();
}

}  // namespace

const TestPlan& testPlan() {
  static const TestPlan plan = buildPlan();
  return plan;
}

const Group& groupOf(int test) {
  for (const Group& group : testPlan().groups) {
    if (test >= group.first && test <= group.last) {
      return group;
    }
  }
  throw std::out_of_range("no group holds test " + std::to_string(test));
}

std::string inputName(int test) { return numbered(test, serve::testPattern); }
std::string answerName(int test) { return numbered(test, serve::answerPattern); }

}  // namespace dak::jury
