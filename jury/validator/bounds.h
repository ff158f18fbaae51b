// Which bounds the tests reach: per group and over all tests, the smallest and largest
// value of each of N, C, K, a and b, and each limit of the problem (and of the group's own
// constraint) marked reached, when a test takes that value, or not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_plan.h"
#include "validate.h"

namespace dak::jury {

enum class LimitState {
  Reached,
  NotReached,
  RuledOut,  // a limit of the problem beyond the group's own constraint: no test may reach it
};

struct BoundLimit {
  std::int64_t value = 0;
  bool high = false;       // the largest value allowed; otherwise the smallest
  bool groupsOwn = false;  // the group's own constraint, not the problem's
  LimitState state = LimitState::NotReached;
};

struct NumberBounds {
  Span span;                       // over the valid tests of the row
  std::vector<BoundLimit> limits;  // by value
};

struct GroupBounds {
  int group = 0;  // 0: all tests
  int first = 0;  // its tests, inclusive
  int last = 0;
  int validTests = 0;
  std::array<NumberBounds, numberCount> numbers;  // index: Number
};

struct BoundsReport {
  std::vector<GroupBounds> rows;  // all tests first, then each group in order
  std::vector<int> invalidTests;  // left out of every row
};

// `tests` holds every test of the plan, index test - 1, checked against its group's
// constraints.
BoundsReport boundsReport(const std::vector<CheckedTest>& tests, const TestPlan& plan);

// The table the validator prints, one line per number of each row.
std::string formatBounds(const BoundsReport& report);

// One line: how many limits are reached, and each one that is not.
std::string boundsSummary(const BoundsReport& report);

// "group 3" or "all tests".
std::string rowName(const GroupBounds& row);

struct TestSetCheck {
  std::vector<std::string> problems;  // "FILE:LINE: what is wrong" or "FILE: cannot read the file"
  std::vector<CheckedTest> tests;     // index test - 1
};

// Every test of the plan in `dir`, each against the problem's limits and its group's own.
TestSetCheck checkTestSet(const std::filesystem::path& dir, const TestPlan& plan);

}  // namespace dak::jury
