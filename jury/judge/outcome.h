// What one solution earned: its runs gathered by group, the group points as the judge
// reads them from the group table, the valuer's total, and how it compares with what was
// declared for it.
#pragma once

#include <string>
#include <vector>

#include "declarations.h"
#include "judging.h"
#include "test_plan.h"

namespace dak::jury {

struct GroupOutcome {
  int tests = 0;
  int failed = 0;
  Verdict worst = Verdict::Ok;
  std::vector<Verdict> failures;  // each failing verdict once
  bool scored = true;             // false: a dependent group whose threshold was not reached
  int points = 0;
};

struct SolutionOutcome {
  std::string name;                // the solution's file name
  std::vector<TestRun> runs;       // index test - 1
  std::vector<GroupOutcome> groups;
  int groupTotal = 0;              // the sum of the group points
  int valuerTotal = -1;
  // The slowest run that passed and the quickest that its CPU time stopped; test 0: none.
  double slowestOk = 0;
  int slowestOkTest = 0;
  double quickestTimeLimit = 0;
  int quickestTimeLimitTest = 0;
  bool quickestTimeLimitStopped = false;  // stopped at its CPU limit: it would have gone on
  // Time-limit runs that the wall clock stopped: they waited instead of computing, and
  // their CPU time says nothing about the limit.
  int wallStopped = 0;
};

SolutionOutcome summarise(const std::string& name, const std::vector<TestRun>& runs,
                          const TestPlan& plan);

// The valuer's input for these runs: the count, then "status score time" per test.
std::string valuerInput(const std::vector<TestRun>& runs);

// One line per difference from the declaration; empty when the outcome is as declared.
std::vector<std::string> differences(const SolutionOutcome& outcome, const Declaration& declared);

}  // namespace dak::jury
