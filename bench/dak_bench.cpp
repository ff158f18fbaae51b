// dak_bench: times the solutions on large tests and holds them to their limits.
//
//   dak_bench [--slow-n N]
//
// Makes a maximal test and two smaller ones, runs each program once per test in a fresh
// directory, and prints wall times and peak memory with the ratios that the limits are
// set on: the reference and the growable-array solution against a program that only reads
// the same test the same way, and the quadratic solution at N against 2N. Exit status 0
// when every limit is met, 1 when one is missed, 2 when a run could not be made.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "measured_run.h"
#include "problem.h"
#include "workspace.h"

namespace {

namespace fs = std::filesystem;
using dak::bench::Measurement;
using dak::bench::runMeasured;
using dak::bench::Workspace;

const double referenceTimeRatioLimit = 1.10;
const long referencePeakRssLimitKiB = 8 * 1024;
const double vectorTimeRatioLimit = 1.20;
const double slowTimeRatioLimit = 3.5;
// Measured on the development machine: dak_kq_slow takes about a second at this N.
const int defaultSlowN = 52000;

// The programs, as the build placed them; a path is empty when that program is not built.
const std::string makerPath = DAK_MAKE_MAX_TEST_PATH;
const std::string bareReadPath = DAK_BARE_READ_PATH;
const std::string referencePath = DAK_KQ_PATH;
const std::string vectorPath = DAK_VECTOR_PATH;
const std::string slowPath = DAK_KQ_SLOW_PATH;

std::string readFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct Run {
  std::string program;
  int n = 0;
  Measurement measurement;
  std::string answer;  // what the program wrote to dak.out
};

std::string describeFailure(const Measurement& m) {
  return m.signal != 0 ? "was ended by signal " + std::to_string(m.signal)
                       : "exited with status " + std::to_string(m.exitStatus);
}

fs::path makeTest(Workspace& workspace, int n) {
  const fs::path test = workspace.root() / ("test-" + std::to_string(n) + ".in");
  const fs::path work = workspace.freshRunDir();
  const Measurement m = runMeasured(makerPath, {std::to_string(n), test.string()}, work);
  if (m.exitStatus != 0) {
    throw std::runtime_error("dak_make_max_test " + describeFailure(m) + ": " +
                             readFile(work.parent_path() / "stderr"));
  }
  fs::remove_all(work.parent_path());
  return test;
}

// One run of `path` with `test` as its dak.in, in a directory of its own.
Run runOn(Workspace& workspace, const std::string& name, const std::string& path,
          const fs::path& test, int n) {
  const fs::path work = workspace.freshRunDir();
  // A link, not a copy: the run reads the very bytes that were made, and no time goes into
  // copying a large file.
  std::error_code linkError;
  fs::create_hard_link(test, work / "dak.in", linkError);
  if (linkError) {
    fs::copy_file(test, work / "dak.in");
  }
  Run run{name, n, runMeasured(path, {}, work), readFile(work / "dak.out")};
  if (run.measurement.exitStatus != 0) {
    throw std::runtime_error(name + " " + describeFailure(run.measurement) + ": " +
                             readFile(work.parent_path() / "stderr"));
  }
  fs::remove_all(work.parent_path());
  return run;
}

double mebibytes(long kib) { return static_cast<double>(kib) / 1024.0; }

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

void printRun(const Run& run) {
  std::printf("%-15s %9d %10.3f s %8.1f MiB   %s\n", run.program.c_str(), run.n,
              run.measurement.wallSeconds, mebibytes(run.measurement.peakRssKiB),
              trimmed(run.answer).c_str());
}

// The figure "1.234" or "6.73 MiB".
std::string figure(double value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f%s", value, unit);
  return text;
}

class Verdicts {
 public:
  void atMost(const std::string& what, double measured, double limit, const char* unit) {
    report(what, figure(measured, unit), "<= " + figure(limit, unit), measured <= limit);
  }
  void atLeast(const std::string& what, double measured, double limit, const char* unit) {
    report(what, figure(measured, unit), ">= " + figure(limit, unit), measured >= limit);
  }
  void info(const std::string& what, double measured, const char* unit) {
    print(what, figure(measured, unit), "none", "reported");
  }
  bool allMet() const { return allMet_; }

  static void print(const std::string& what, const std::string& measured,
                    const std::string& limit, const char* verdict) {
    std::printf("%-36s %12s   %-14s %s\n", what.c_str(), measured.c_str(), limit.c_str(),
                verdict);
  }

 private:
  void report(const std::string& what, const std::string& measured, const std::string& limit,
              bool met) {
    print(what, measured, limit, met ? "met" : "MISSED");
    allMet_ = allMet_ && met;
  }
  bool allMet_ = true;
};

std::optional<int> parseSlowN(int argc, char** argv) {
  if (argc == 1) {
    return defaultSlowN;
  }
  if (argc == 3 && std::string(argv[1]) == "--slow-n") {
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    if (*argv[2] != '\0' && *end == '\0' && n >= 1 && 2 * n <= nmax) {
      return static_cast<int>(n);
    }
  }
  return std::nullopt;
}

int benchmark(int slowN) {
  Workspace workspace;
  std::printf("dak benchmark (%s build), one measured run of each program per test, each in\n"
              "a fresh directory, after one unmeasured dak_bare_read of the test (warm page "
              "cache)\n\n",
              DAK_BENCH_BUILD_TYPE);
  if (std::string(DAK_BENCH_BUILD_TYPE) != "Release") {
    std::printf("note: only a Release build measures what the limits are set for\n\n");
  }

  const fs::path maxTest = makeTest(workspace, nmax);
  std::printf("maximal test: N = %d, %.1f MB\n", nmax,
              static_cast<double>(fs::file_size(maxTest)) / 1e6);
  std::vector<fs::path> slowTests;
  if (!slowPath.empty()) {
    slowTests = {makeTest(workspace, slowN), makeTest(workspace, 2 * slowN)};
    std::printf("tests for dak_kq_slow: the same kind with N = %d and N = %d\n", slowN,
                2 * slowN);
  }
  std::printf("\n%-15s %9s %12s %12s   %s\n", "program", "N", "wall time", "peak RSS",
              "dak.out (a checksum for dak_bare_read)");

  runOn(workspace, "dak_bare_read", bareReadPath, maxTest, nmax);  // warm-up, not measured
  const Run bare = runOn(workspace, "dak_bare_read", bareReadPath, maxTest, nmax);
  printRun(bare);
  const Run reference = runOn(workspace, "dak_kq", referencePath, maxTest, nmax);
  printRun(reference);
  std::optional<Run> vectorRun;
  if (!vectorPath.empty()) {
    vectorRun = runOn(workspace, "dak_vector", vectorPath, maxTest, nmax);
    printRun(*vectorRun);
  }
  std::vector<Run> slow;
  for (std::size_t i = 0; i < slowTests.size(); ++i) {
    const int n = static_cast<int>(i + 1) * slowN;
    runOn(workspace, "dak_bare_read", bareReadPath, slowTests[i], n);  // warm-up
    slow.push_back(runOn(workspace, "dak_kq_slow", slowPath, slowTests[i], n));
    printRun(slow.back());
  }

  std::printf("\n");
  Verdicts::print("measure", "measured", "limit", "verdict");
  Verdicts verdicts;
  const double bareSeconds = bare.measurement.wallSeconds;
  verdicts.atMost("dak_kq time / dak_bare_read time",
                  reference.measurement.wallSeconds / bareSeconds, referenceTimeRatioLimit, "");
  verdicts.atMost("dak_kq peak RSS", mebibytes(reference.measurement.peakRssKiB),
                  mebibytes(referencePeakRssLimitKiB), " MiB");
  if (vectorRun) {
    verdicts.atMost("dak_vector time / dak_bare_read time",
                    vectorRun->measurement.wallSeconds / bareSeconds, vectorTimeRatioLimit, "");
    verdicts.info("dak_vector peak RSS", mebibytes(vectorRun->measurement.peakRssKiB), " MiB");
    if (trimmed(vectorRun->answer) != trimmed(reference.answer)) {
      std::printf("dak_vector and dak_kq answer differently on the maximal test\n");
      return 1;
    }
  } else {
    std::printf("dak_vector is not built: not measured\n");
  }
  if (!slow.empty()) {
    verdicts.atLeast("dak_kq_slow time at 2N / time at N",
                     slow[1].measurement.wallSeconds / slow[0].measurement.wallSeconds,
                     slowTimeRatioLimit, "");
  } else {
    std::printf("dak_kq_slow is not built: not measured\n");
  }
  std::printf("\n%s\n", verdicts.allMet() ? "every limit met" : "a limit was MISSED");
  return verdicts.allMet() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<int> slowN = parseSlowN(argc, argv);
  if (!slowN) {
    std::fprintf(stderr, "usage: dak_bench [--slow-n N]   (1 <= N, 2N <= %d)\n", nmax);
    return 2;
  }
  try {
    return benchmark(*slowN);
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "dak_bench: %s\n", error.what());
    return 2;
  }
}
