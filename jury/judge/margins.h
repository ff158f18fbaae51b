// The time limit's margins over the declared solutions: their slowest accepted run must
// leave the limit at least twice its time, and every run that ran out of time must still
// have been running when it was stopped, at the hard limit of CPU time or at the wall
// clock, so that the limit cannot be a matter of chance.
#pragma once

#include <string>
#include <vector>

#include "outcome.h"

namespace dak::jury {

// An accepted run must stay below this share of the time limit.
inline constexpr double acceptedShare = 0.5;

struct Margins {
  double timeLimit = 0;
  // The slowest accepted run; test 0: none.
  double slowestOk = 0;
  std::string slowestOkAt;
  int slowestOkTest = 0;
  // The quickest run stopped by its CPU time; test 0: none.
  double quickestTimeLimit = 0;
  std::string quickestTimeLimitAt;
  int quickestTimeLimitTest = 0;
  bool quickestTimeLimitStopped = false;  // stopped at its CPU limit: it would have gone on
  int wallStopped = 0;  // time-limit runs stopped by the wall clock, at its limit

  bool acceptedHeld() const { return slowestOk < acceptedShare * timeLimit; }
  bool timeLimitHeld() const;
};

// Over the outcomes of the declared solutions only: the limit was chosen by them.
Margins measureMargins(const std::vector<const SolutionOutcome*>& declared, double timeLimit);

// The block the judge prints under its table.
std::string formatMargins(const Margins& margins, double wallSeconds);

// One line for each margin that does not hold; empty when both hold.
std::vector<std::string> marginProblems(const Margins& margins);

}  // namespace dak::jury
