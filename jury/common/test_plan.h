// The problem's tests as the jury sees them: the groups with their points, taken from the
// valuer's own test set so that the points have one source, together with the constraints
// each group's tests keep, and the names of the test and answer files.
#pragma once

#include <string>
#include <vector>

namespace dak::jury {

struct Group {
  int number = 0;  // from 1, in the valuer's order
  int first = 0;   // first and last test, inclusive
  int last = 0;
  int points = 0;
  bool dependent = false;  // scored only once the independent groups reach the threshold
  // What the group's tests keep beyond the problem's limits.
  int maxItems = 0;  // N at most this
  int minGain = 0;   // every b at least this
  const char* about = "";
};

struct TestPlan {
  std::vector<Group> groups;
  int testCount = 0;
  int threshold = 0;  // independent points that let the dependent groups count
};

// Built once from the valuer's test set; fails loudly if the two tables no longer fit.
const TestPlan& testPlan();

// The group that holds test `test` (1-based); the test must be in the plan.
const Group& groupOf(int test);

// File names inside a test directory, as the contest system's patterns give them.
std::string inputName(int test);   // test_pat of serve.cfg: 001.dat
std::string answerName(int test);  // corr_pat of serve.cfg: 001.ans

}  // namespace dak::jury
