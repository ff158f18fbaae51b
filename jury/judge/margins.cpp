/*
 * Reduces the declared solutions' outcomes to their slowest accepted run and their quickest run
 * over the CPU limit, then compares both with the time limit. measureMargins fills a Margins, and
 * formatMargins and marginProblems read it, one for the printed block and one for the list of
 * broken margins. A test number of 0 means that no such run exists, so the test numbers, not the
 * times, tell whether a value is set.
 */
#include "margins.h"

#include <array>
#include <cstdio>

#include "judging.h"
#include "test_plan.h"

namespace dak::jury {

bool Margins::timeLimitHeld() const {
  // Holds trivially when no run was over the limit by CPU time. Otherwise, with a limit of 2 s,
  // the quickest such run must have used at least 1.5 * 2 = 3 s.
  return quickestTimeLimitTest == 0 || quickestTimeLimit >= hardLimitFactor * timeLimit;
}

Margins measureMargins(const std::vector<const SolutionOutcome*>& declared, double timeLimit) {
  Margins margins;
  margins.timeLimit = timeLimit;
  for (const SolutionOutcome* o : declared) {
    // On equal times the later solution is named here, while the strict comparison for the
    // quickest run keeps the earlier one.
    if (o->slowestOkTest != 0 && (margins.slowestOkTest == 0 || o->slowestOk >= margins.slowestOk)) {
      margins.slowestOk = o->slowestOk;
      margins.slowestOkTest = o->slowestOkTest;
      margins.slowestOkAt = o->name + ", test " + inputName(o->slowestOkTest);
    }
    if (o->quickestTimeLimitTest != 0 &&
        (margins.quickestTimeLimitTest == 0 || o->quickestTimeLimit < margins.quickestTimeLimit)) {
      margins.quickestTimeLimit = o->quickestTimeLimit;
      margins.quickestTimeLimitTest = o->quickestTimeLimitTest;
      margins.quickestTimeLimitStopped = o->quickestTimeLimitStopped;
      margins.quickestTimeLimitAt = o->name + ", test " + inputName(o->quickestTimeLimitTest);
    }
    // Added up apart from the quickest time, because summarise keeps these runs out of
    // quickestTimeLimit.
    margins.wallStopped += o->wallStopped;
  }
  return margins;
}

// The time limit must be above zero, as the ratios divide by it. With no accepted run the first
// line shows 0.000 s and "none", and counts as held.
std::string formatMargins(const Margins& m, double wallSeconds) {
  std::array<char, 512> line{};
  std::string text = "margins over the declared solutions:\n";
  std::snprintf(line.data(), line.size(),
                "  slowest accepted run   %.3f s = %.2fx the time limit (%s), must stay below %.2fx: %s\n",
                m.slowestOk, m.slowestOk / m.timeLimit,
                m.slowestOkTest == 0 ? "none" : m.slowestOkAt.c_str(), acceptedShare,
                m.acceptedHeld() ? "held" : "BROKEN");
  text += line.data();
  if (m.quickestTimeLimitTest != 0) {
    std::snprintf(line.data(), line.size(),
                  "  quickest time-limit run %.3f s = %.2fx the time limit (%s), must reach %.2fx: %s\n",
                  m.quickestTimeLimit, m.quickestTimeLimit / m.timeLimit,
                  m.quickestTimeLimitAt.c_str(), hardLimitFactor,
                  m.timeLimitHeld() ? "held" : "BROKEN");
    text += line.data();
  }
  if (m.wallStopped > 0) {
    std::snprintf(line.data(), line.size(),
                  "  %d time-limit runs stopped by the wall clock at %.0f s of real time: held\n",
                  m.wallStopped, wallSeconds);
    text += line.data();
  }
  if (m.quickestTimeLimitTest == 0 && m.wallStopped == 0) text += "  no run ran out of time\n";
  return text;
}

std::vector<std::string> marginProblems(const Margins& margins) {
  std::vector<std::string> problems;
  // The word "half" restates acceptedShare = 0.5, so the text has to change together with that
  // constant.
  if (!margins.acceptedHeld()) problems.emplace_back("an accepted run took half the time limit or more");
  if (!margins.timeLimitHeld()) problems.emplace_back("a time-limit run ended before the hard limit");
  return problems;
}

}  // namespace dak::jury
