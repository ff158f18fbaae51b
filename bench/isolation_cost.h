// What isolating a solution's run costs: whole runs of a solution on a one-item test,
// isolated as the judge runs it and as a plain child process, and the solution's CPU time
// on a large test both ways.
#pragma once

#include <filesystem>
#include <string>

namespace dak::bench {

struct IsolationCost {
  // Medians over the runs: the wall time of a whole run, its directory and files included.
  double isolatedRunSeconds = 0;
  double plainRunSeconds = 0;
  // Medians of the solution's CPU time on the large test.
  double isolatedCpuSeconds = 0;
  double plainCpuSeconds = 0;
  // The peak memory of a trivial program: started by a shell, and isolated while the
  // caller holds 400 MiB, which no run may count as its own.
  long long shellPeakBytes = 0;
  long long isolatedPeakBytes = 0;
};

// Runs `solution` `smallRuns` times each way on `smallTest` and `largeRuns` times each way
// on `largeTest`, the two ways in turns. Throws when a run does not succeed.
IsolationCost measureIsolation(const std::string& solution, const std::filesystem::path& smallTest,
                               int smallRuns, const std::filesystem::path& largeTest,
                               int largeRuns);

}  // namespace dak::bench
