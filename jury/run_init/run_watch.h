// Init's watch over the running solution: its standard error, the filter's notice of a
// forbidden call, the wall clock; then its end, reaped with what it used.
#pragma once

#include <string>

#include "run_protocol.h"
#include "solution_start.h"

namespace dak::jury::run {

struct WatchedEnd {
  InitReport report;  // how it ended and what it used (its output is not looked at here)
  std::string errorOutput;  // the first bytes of its standard error
};

// Waits for the solution to end, stops it at a forbidden call, at `cpuSeconds` of CPU time
// or at `wallSeconds` of real time (0: none), reaps it, then ends every other process of
// the run. Throws InitFailure when it cannot.
WatchedEnd watchSolution(const StartedSolution& solution, int errorRead, double cpuSeconds,
                         double wallSeconds, long long errorBytes);

}  // namespace dak::jury::run
