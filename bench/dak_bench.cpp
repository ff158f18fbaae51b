// dak_bench: times the solutions on large tests and holds them to their limits.
//
//   dak_bench [--slow-n N] [--runs R]
//
// Makes a maximal test and two smaller ones, reads each test once with dak_bare_read to
// bring it into the page cache, then runs each program once per test in a fresh
// directory, and prints wall times and peak memory with the ratios that the limits are
// set on: the reference and the growable-array solution against a plain contestant's
// program on the same test, and the quadratic solution at N against 2N. The ratios to a
// program that only reads the test as the solutions do are shown as well. Then it tells
// what isolating a run costs: whole runs on a one-item test, isolated and plain, and the
// reference's CPU time on the maximal test both ways. Exit status 0 when every limit is
// met, 1 when one is missed, 2 when a run could not be made. With --runs R every program
// runs R times per test and the table shows the median wall time and the largest peak
// memory, for a second look at a figure near its limit.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "isolation_cost.h"
#include "median.h"
#include "problem.h"
#include "sandbox.h"
#include "solution_run.h"
#include "verdicts.h"

namespace {

namespace fs = std::filesystem;
using dak::jury::FreshDir;
using dak::jury::RunDir;
using dak::jury::RunResult;
using dak::bench::Verdicts;

// The reference is as fast as what any contestant writes; the growable array may cost a
// little more.
const double referenceTimeRatioLimit = 1.03;
const long long referencePeakRssLimitBytes = 8LL << 20;
const double vectorTimeRatioLimit = 1.08;
const double slowTimeRatioLimit = 3.5;
// A whole isolated run of a solution on a small test, so that isolation keeps a judging
// of 54 tests quick.
const double isolatedRunLimitSeconds = 0.005;
const int isolationRuns = 200;
const double isolatedPlainRatioLimit = 1.10;
// Measured on the development machine: dak_kq_slow takes about a second at this N.
const int defaultSlowN = 52000;

// The programs, as the build placed them.
const std::string makerPath = DAK_MAKE_MAX_TEST_PATH;
const std::string bareReadPath = DAK_BARE_READ_PATH;
const std::string contestantPath = DAK_CONTESTANT_PATH;
const std::string referencePath = DAK_KQ_PATH;
const std::string vectorPath = DAK_VECTOR_PATH;
const std::string slowPath = DAK_KQ_SLOW_PATH;

// What a run left in a file; nothing there reads as empty.
std::string readFile(const fs::path& file) { return dak::jury::readWholeFile(file).value_or(""); }

struct Run {
  RunResult result;
  std::string answer;  // what the program wrote to dak.out
};

// The runs of one program on one test.
struct Series {
  std::string program;
  std::string path;
  fs::path test;
  int n = 0;
  std::vector<RunResult> runs;
  std::string answer;

  double seconds() const {
    std::vector<double> times;
    for (const auto& run : runs) {
      times.push_back(run.wallSeconds);
    }
    return dak::bench::median(times);
  }
  long long peakResidentBytes() const {
    long long peak = 0;
    for (const auto& run : runs) {
      peak = std::max(peak, run.peakResidentBytes);
    }
    return peak;
  }
};

// Runs `path` with `args` in the work directory of `dir`, without limits; its standard
// error goes beside, for the report of a failed run. Throws unless it exits with status 0.
RunResult runIn(const RunDir& dir, const std::string& name, const std::string& path,
                const std::vector<std::string>& args) {
  dak::jury::RunRequest request;
  request.program = path;
  request.args = args;
  request.workDir = dir.work();
  request.stderrPath = dir.beside("stderr");
  const RunResult result = dak::jury::runLimited(request);
  if (!result.succeeded()) {
    throw std::runtime_error(name + " " + dak::jury::describeEnd(result) + ": " +
                             readFile(request.stderrPath));
  }
  return result;
}

// The one-item test on which a run costs little more than starting the program.
fs::path makeSmallTest(const FreshDir& tests) {
  const fs::path test = tests.path() / "test-1.in";
  std::FILE* file = std::fopen(test.c_str(), "w");
  if (file == nullptr || std::fputs("1 1 1\n0 1\n", file) < 0 || std::fclose(file) != 0) {
    throw std::runtime_error("cannot write " + test.string());
  }
  return test;
}

fs::path makeTest(const FreshDir& tests, int n) {
  const fs::path test = tests.path() / ("test-" + std::to_string(n) + ".in");
  runIn(RunDir("dak-bench-run"), "dak_make_max_test", makerPath,
        {std::to_string(n), test.string()});
  return test;
}

// One run of `path` with `test` as its dak.in, as the judge runs a solution, without limits.
Run runOn(const std::string& name, const std::string& path, const fs::path& test) {
  const dak::jury::SolutionRun run =
      dak::jury::runSolution(path, test, {}, dak::jury::Isolation::None);
  if (!run.result.succeeded()) {
    throw std::runtime_error(name + " " + dak::jury::describeEnd(run.result) + ": " + run.errorOutput);
  }
  return {run.result, run.output.value_or("")};
}

double mebibytes(long long bytes) { return static_cast<double>(bytes) / (1 << 20); }

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// Runs the programs of `group` in rounds, each once per round, so that a passing load on
// the machine falls on all of them alike and spoils no ratio on its own.
void measure(std::vector<Series>& group, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (auto& series : group) {
      Run run = runOn(series.program, series.path, series.test);
      series.runs.push_back(run.result);
      series.answer = std::move(run.answer);
    }
  }
  for (const auto& series : group) {
    std::printf("%-15s %9d %10.3f s %8.1f MiB   %s\n", series.program.c_str(), series.n,
                series.seconds(), mebibytes(series.peakResidentBytes()),
                trimmed(series.answer).c_str());
  }
}

struct Options {
  int slowN = defaultSlowN;
  int runs = 1;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  dak::jury::CommandLine commandLine(
      "dak_bench",
      "Times the solutions on large tests and holds them to their limits, then tells what "
      "isolating a run costs. Exit status 0 when every limit is met, 1 when one is missed, 2 "
      "when a run could not be made.");
  dak::jury::addWholeNumber(commandLine.app, "--slow-n", options.slowN, 1, nmax / 2,
                            "N of the smaller test that dak_kq_slow is timed on (and 2N)");
  dak::jury::addWholeNumber(commandLine.app, "--runs", options.runs, 1, 100,
                            "runs of every program per test: the median time is shown")
      ->type_name("R");
  commandLine.parse(argc, argv);
  return options;
}

int benchmark(const Options& options) {
  const FreshDir tests("dak-bench");
  const int slowN = options.slowN;
  const int runs = options.runs;
  std::printf("dak benchmark, %s build\n", DAK_BENCH_BUILD_TYPE);
  if (runs == 1) {
    std::printf("one measured run of each program per test");
  } else {
    std::printf("the median of %d measured runs of each program per test", runs);
  }
  std::printf(", each run in a fresh directory,\nafter one unmeasured dak_bare_read of the "
              "test (warm page cache)\n\n");
  if (std::string(DAK_BENCH_BUILD_TYPE) != "Release") {
    std::printf("note: only a Release build measures what the limits are set for\n\n");
  }

  const fs::path maxTest = makeTest(tests, nmax);
  std::printf("maximal test: N = %d, %.1f MB\n", nmax,
              static_cast<double>(fs::file_size(maxTest)) / 1e6);
  const std::vector<fs::path> slowTests{makeTest(tests, slowN), makeTest(tests, 2 * slowN)};
  std::printf("tests for dak_kq_slow: the same kind with N = %d and N = %d\n", slowN,
              2 * slowN);
  std::printf("\n%-15s %9s %12s %12s   %s\n", "program", "N", "wall time", "peak RSS",
              "dak.out (a checksum for dak_bare_read)");

  runOn("dak_bare_read", bareReadPath, maxTest);  // warm-up, not measured
  std::vector<Series> full{{"dak_bare_read", bareReadPath, maxTest, nmax, {}, {}},
                           {"dak_contestant", contestantPath, maxTest, nmax, {}, {}},
                           {"dak_kq", referencePath, maxTest, nmax, {}, {}},
                           {"dak_vector", vectorPath, maxTest, nmax, {}, {}}};
  measure(full, runs);
  const Series& bare = full[0];
  const Series& peer = full[1];
  const Series& reference = full[2];
  const Series& vectorRuns = full[3];

  std::vector<Series> slow;
  for (std::size_t i = 0; i < slowTests.size(); ++i) {
    runOn("dak_bare_read", bareReadPath, slowTests[i]);  // warm-up
    slow.push_back({"dak_kq_slow", slowPath, slowTests[i], static_cast<int>(i + 1) * slowN,
                    {}, {}});
  }
  measure(slow, runs);

  std::printf("\nisolation: %d whole runs of dak_kq on a one-item test and %d on the maximal "
              "test, isolated and plain in turns\n", isolationRuns, runs);
  const dak::bench::IsolationCost isolation = dak::bench::measureIsolation(
      referencePath, makeSmallTest(tests), isolationRuns, maxTest, runs);

  std::printf("\n");
  Verdicts::print("measure", "measured", "limit", "verdict");
  Verdicts verdicts;
  const double peerSeconds = peer.seconds();
  verdicts.atMost("dak_kq time / dak_contestant time", reference.seconds() / peerSeconds,
                  referenceTimeRatioLimit, "");
  verdicts.atMost("dak_kq peak RSS", mebibytes(reference.peakResidentBytes()),
                  mebibytes(referencePeakRssLimitBytes), " MiB");
  verdicts.atMost("dak_vector time / dak_contestant time", vectorRuns.seconds() / peerSeconds,
                  vectorTimeRatioLimit, "");
  verdicts.info("dak_vector peak RSS", mebibytes(vectorRuns.peakResidentBytes()), " MiB");
  verdicts.agree("dak_vector answer = dak_kq answer",
                 trimmed(vectorRuns.answer) == trimmed(reference.answer));
  verdicts.agree("dak_contestant answer = dak_kq answer", peer.answer == reference.answer);
  verdicts.atLeast("dak_kq_slow time at 2N / time at N", slow[1].seconds() / slow[0].seconds(),
                   slowTimeRatioLimit, "");
  const double bareSeconds = bare.seconds();
  for (const Series* series : {&peer, &reference, &vectorRuns}) {
    verdicts.info(series->program + " time / dak_bare_read time", series->seconds() / bareSeconds,
                  "");
  }
  verdicts.atMost("isolated run of dak_kq, one-item test", isolation.isolatedRunSeconds * 1e3,
                  isolatedRunLimitSeconds * 1e3, " ms");
  verdicts.info("plain run of dak_kq, one-item test", isolation.plainRunSeconds * 1e3, " ms");
  verdicts.atMost("isolated / plain run of dak_kq, one-item test",
                  isolation.isolatedRunSeconds / isolation.plainRunSeconds, isolatedPlainRatioLimit, "");
  verdicts.info("peak memory of true, started by a shell", mebibytes(isolation.shellPeakBytes), " MiB");
  verdicts.atMost("the same isolated, the judge holding 400 MiB", mebibytes(isolation.isolatedPeakBytes),
                  mebibytes(isolation.shellPeakBytes) + 1, " MiB");
  verdicts.info("dak_kq CPU time, maximal test, isolated", isolation.isolatedCpuSeconds, " s");
  verdicts.info("dak_kq CPU time, maximal test, plain", isolation.plainCpuSeconds, " s");
  // A solution reads what dak_bare_read reads and does more: a ratio below 1 means that
  // something else on the machine took the time.
  if (peerSeconds < bareSeconds || reference.seconds() < bareSeconds ||
      vectorRuns.seconds() < bareSeconds) {
    std::printf("\nnote: a solution ran faster than the bare read of its input; the machine "
                "was busy,\nso these figures say little: repeat, or use --runs 5\n");
  }
  std::printf("\n%s\n", verdicts.allMet() ? "every limit met" : "a limit was MISSED");
  return verdicts.allMet() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  try {
    return benchmark(options);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "dak_bench: %s\n", error.what());
    return 2;
  }
}
