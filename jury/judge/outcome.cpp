/*
 * Turns one solution's test runs into group results, points and extreme times, and compares them
 * with its declaration. summarise does the grouping and scoring but leaves valuerTotal at -1.
 * valuerInput writes the text for the valuer, whose total the caller has to store in the outcome
 * before differences can compare it.
 */
#include "outcome.h"

#include <algorithm>
#include <cmath>

namespace dak::jury {

SolutionOutcome summarise(const std::string& name, const std::vector<TestRun>& runs,
                          const TestPlan& plan) {
  SolutionOutcome outcome;
  outcome.name = name;
  outcome.runs = runs;
  int independentPoints = 0;
  for (const Group& group : plan.groups) {
    GroupOutcome result;
    for (int test = group.first; test <= group.last; ++test) {
      // Tests are numbered from 1 and runs from 0, so runs must reach at least the last test of
      // the plan's groups.
      const TestRun& run = runs[static_cast<std::size_t>(test - 1)];
      ++result.tests;
      if (run.verdict == Verdict::Ok) {
        // The strict comparison keeps the first test among equal times; the test for 0 lets the
        // first accepted run in even when it used 0 s.
        if (outcome.slowestOkTest == 0 || run.cpuSeconds > outcome.slowestOk) {
          outcome.slowestOk = run.cpuSeconds;
          outcome.slowestOkTest = test;
        }
        continue;
      }
      // This branch comes first so that a run that waited, with perhaps 0.01 s of CPU, does not
      // become the quickest time-limit run.
      if (run.verdict == Verdict::TimeLimit && run.wallKilled) {
        ++outcome.wallStopped;
      } else if (run.verdict == Verdict::TimeLimit &&
                 (outcome.quickestTimeLimitTest == 0 || run.cpuSeconds < outcome.quickestTimeLimit)) {
        outcome.quickestTimeLimit = run.cpuSeconds;
        outcome.quickestTimeLimitTest = test;
        outcome.quickestTimeLimitStopped = run.cpuStopped;
      }
      ++result.failed;
      // The first failure is taken outright, and worse() is asked only to compare two failing
      // verdicts, not a failure with the initial Ok.
      if (result.failed == 1 || worse(run.verdict, result.worst)) result.worst = run.verdict;
      // Keeps each verdict once, in the order of first appearance, which is the order in which
      // differences lists them.
      if (std::find(result.failures.begin(), result.failures.end(), run.verdict) ==
          result.failures.end()) {
        result.failures.push_back(run.verdict);
      }
    }
    // A group is all or nothing: one failed test in eight gives 0 points.
    result.points = result.failed == 0 ? group.points : 0;
    if (!group.dependent) independentPoints += result.points;
    outcome.groups.push_back(result);
  }
  // Dependent groups count only once the independent ones reached the threshold.
  for (std::size_t i = 0; i < plan.groups.size(); ++i) {
    GroupOutcome& result = outcome.groups[i];
    // This needs the finished sum, hence the second loop. With a threshold of 50 and independent
    // groups that earned 20 + 20, a dependent group loses its points even if all its tests passed.
    if (plan.groups[i].dependent && independentPoints < plan.threshold) {
      result.scored = false;
      result.points = 0;
    }
    outcome.groupTotal += result.points;
  }
  return outcome;
}

std::string valuerInput(const std::vector<TestRun>& runs) {
  std::string text = std::to_string(runs.size()) + "\n";
  for (const TestRun& run : runs) {
    // Rounded to the nearest millisecond, so 1.2346 s is written as 1235.
    const auto millis = static_cast<long long>(std::llround(run.cpuSeconds * 1000));
    text += std::to_string(static_cast<int>(run.verdict)) + " 0 " + std::to_string(millis) + "\n";
  }
  return text;
}

std::vector<std::string> differences(const SolutionOutcome& outcome, const Declaration& declared) {
  std::vector<std::string> found;
  if (outcome.valuerTotal != declared.total) {
    found.push_back(outcome.name + ": total: declared " + std::to_string(declared.total) +
                    ", the valuer gave " + std::to_string(outcome.valuerTotal));
  }
  // Stops at the shorter list, so a group without a declaration, or a declaration without a group,
  // gives no difference.
  for (std::size_t i = 0; i < declared.groups.size() && i < outcome.groups.size(); ++i) {
    const std::string& want = declared.groups[i];
    const GroupOutcome& got = outcome.groups[i];
    bool matches = true;
    if (want == "OK") {
      matches = got.failed == 0;
    } else if (want != "*") {
      // A declared verdict must be the only kind of failure in the group: "WA" matches three wrong
      // answers among passed tests, but not a wrong answer together with a time limit. "*" accepts
      // whatever happened.
      matches = got.failed > 0 && got.failures.size() == 1 && verdictName(got.failures[0]) == want;
    }
    if (!matches) {
      std::string seen = got.failed == 0 ? "every test passed" : "";
      for (const Verdict verdict : got.failures) {
        seen += (seen.empty() ? "" : ", ") + verdictName(verdict);
      }
      found.push_back(outcome.name + ": group " + std::to_string(i + 1) + ": declared " + want +
                      ", got " + seen);
    }
  }
  return found;
}

}  // namespace dak::jury
