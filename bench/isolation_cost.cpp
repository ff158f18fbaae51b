/*
 * Runs a solution many times with isolation and without it, and reduces the times to medians that
 * can be compared. Each run passes through timedRun, which throws on failure, so a failed run
 * never enters a median. inTurns collects the two kinds of run side by side, and measureIsolation
 * calls it for the small and then the large test. Peak memory comes last and separately, from a
 * trivial program.
 */
#include "isolation_cost.h"

#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

#include "median.h"
#include "sandbox.h"
#include "solution_run.h"

namespace dak::bench {
namespace {

using dak::jury::Isolation;

struct Timed {
  double wallSeconds;  // of the whole call, on the steady clock
  double cpuSeconds;   // the solution's own
};

// The clock brackets the whole runSolution call, so the work around the solution counts as wall
// time, while cpuSeconds comes from the run's own result.
Timed timedRun(const std::string& solution, const std::filesystem::path& test,
               Isolation isolation) {
  const auto start = std::chrono::steady_clock::now();
  const dak::jury::SolutionRun run = dak::jury::runSolution(solution, test, {}, isolation);
  const auto end = std::chrono::steady_clock::now();
  if (!run.result.succeeded()) {
    throw std::runtime_error(solution + " " + dak::jury::describeEnd(run.result) +
                             (isolation == Isolation::Isolated ? " isolated" : "") + ": " +
                             run.errorOutput);
  }
  return {std::chrono::duration<double>(end - start).count(), run.result.cpuSeconds};
}

// The medians of the wall and the CPU times, isolated and plain, the two ways in turns.
struct Medians {
  double isolatedWall = 0;
  double plainWall = 0;
  double isolatedCpu = 0;
  double plainCpu = 0;
};

// Alternating within one loop lets a passing load touch both series alike. With `runs` at 0 all
// four medians are 0.
Medians inTurns(const std::string& solution, const std::filesystem::path& test, int runs) {
  std::vector<double> isolatedWall, plainWall, isolatedCpu, plainCpu;
  for (int i = 0; i < runs; ++i) {
    const Timed isolated = timedRun(solution, test, Isolation::Isolated);
    const Timed plain = timedRun(solution, test, Isolation::None);
    isolatedWall.push_back(isolated.wallSeconds);
    plainWall.push_back(plain.wallSeconds);
    isolatedCpu.push_back(isolated.cpuSeconds);
    plainCpu.push_back(plain.cpuSeconds);
  }
  return {median(isolatedWall), median(plainWall), median(isolatedCpu), median(plainCpu)};
}

// The peak memory of /usr/bin/true started by a shell from this process, then isolated
// while this process holds 400 MiB.
std::pair<long long, long long> trivialPeaks(const std::filesystem::path& test) {
  dak::jury::RunRequest request;
  request.program = "/bin/sh";
  request.args = {"-c", "exec /usr/bin/true"};
  request.workDir = test.parent_path();
  // Measured before the 400 MiB are allocated, so this figure is a baseline without them. `exec`
  // makes true replace the shell instead of running as its child.
  const long long shell = dak::jury::runLimited(request).peakResidentBytes;
  std::vector<char> held(400u << 20);
  // One write per 4096 bytes, 102400 in all, keeps the block resident in this process while the
  // isolated run starts.
  for (std::size_t i = 0; i < held.size(); i += 4096) held[i] = 1;
  const dak::jury::SolutionRun run = dak::jury::runSolution("/usr/bin/true", test, {}, Isolation::Isolated);
  // The volatile read after the run gives the block a use, so the compiler can't drop it as dead.
  volatile char kept = held[held.size() / 2];
  (void)kept;
  return {shell, run.result.peakResidentBytes};
}

}  // namespace

IsolationCost measureIsolation(const std::string& solution, const std::filesystem::path& smallTest,
                               int smallRuns, const std::filesystem::path& largeTest,
                               int largeRuns) {
  const Medians small = inTurns(solution, smallTest, smallRuns);
  const Medians large = inTurns(solution, largeTest, largeRuns);
  const auto [shell, isolated] = trivialPeaks(smallTest);
  // The order must follow the fields of IsolationCost. Wall times come from the small test and CPU
  // times from the large one; the other medians are dropped.
  return {small.isolatedWall, small.plainWall, large.isolatedCpu, large.plainCpu, shell, isolated};
}

}  // namespace dak::bench
