// judge: runs solutions on every test of the package, as the contest system would, and
// prints one table row per solution with its verdicts by group and the valuer's points.
//
//   judge [--tests DIR] [--valuer PATH] [--checker PATH] [--expected FILE]
//         [--time-limit SECONDS] [--memory-limit MIB] [--jobs N] [--report FILE]
//         [SOLUTION...]
//
// The defaults are the package's own programs, tests, declarations and the limits of its
// serve.cfg. --report FILE also writes the report as a web page after the table. --memory-limit 0 runs without a memory limit (a sanitized build's programs
// cannot start under one).
// Without solutions it judges the package's six. Exit status 0 when every declared
// solution scored as declared and the time limit kept its margins, 1 when not (each
// difference is named), 2 when the judging itself could not be done.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "declarations.h"
#include "judge_defaults.h"
#include "judging.h"
#include "outcome.h"
#include "report.h"
#include "report_file.h"
#include "report_page.h"
#include "test_facts.h"
#include "files.h"
#include "sandbox.h"
#include "test_plan.h"

namespace {

using namespace dak::jury;

// An accepted run must leave the limit at least twice its time; a run that runs out of it
// must still be running at the hard limit.
constexpr double acceptedShare = 0.5;

struct Options {
  std::filesystem::path tests = defaults::testsDir;
  std::string valuer = defaults::valuer;
  std::string checker = defaults::checker;
  std::filesystem::path expected = defaults::expected;
  JudgeLimits limits{defaults::timeLimit, defaults::memoryBytes};
  unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
  std::vector<std::string> solutions;
  std::filesystem::path report;  // empty: no page
};

[[noreturn]] void usage(const std::string& problem) {
  std::fprintf(stderr,
               "judge: %s\nusage: judge [--tests DIR] [--valuer PATH] [--checker PATH] "
               "[--expected FILE] [--time-limit SECONDS] [--memory-limit MIB] [--jobs N] "
               "[--report FILE] [SOLUTION...]\n",
               problem.c_str());
  std::exit(2);
}

double number(const std::string& option, const char* text, bool zeroAllowed) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (*text == '\0' || *end != '\0' || !(value > 0 || (zeroAllowed && value == 0)) || value > 1e6) {
    usage(option + " needs a positive number, not " + text);
  }
  return value;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      if (i + 1 == argc) usage(arg + " needs a value");
      const char* value = argv[++i];
      if (arg == "--tests") options.tests = value;
      else if (arg == "--valuer") options.valuer = value;
      else if (arg == "--checker") options.checker = value;
      else if (arg == "--expected") options.expected = value;
      else if (arg == "--report") {
        options.report = value;
        if (options.report.empty()) usage("--report needs a file name");
      }
      else if (arg == "--time-limit") options.limits.timeLimit = number(arg, value, false);
      else if (arg == "--memory-limit") {
        options.limits.memoryBytes = static_cast<long long>(number(arg, value, true) * 1024 * 1024);
      } else if (arg == "--jobs") {
        options.jobs = static_cast<unsigned>(number(arg, value, false));
        if (options.jobs == 0) usage("--jobs needs at least 1");
      } else {
        usage("unknown option " + arg);
      }
    } else {
      options.solutions.push_back(arg);
    }
  }
  if (options.solutions.empty()) {
    options.solutions.assign(std::begin(defaults::solutions), std::end(defaults::solutions));
  }
  if (options.solutions.empty()) usage("no solution to judge");
  if (options.valuer.empty()) usage("no valuer: name one with --valuer");
  for (const std::string& program : options.solutions) {
    if (access(program.c_str(), X_OK) != 0) usage("not an executable program: " + program);
  }
  for (const std::string& program : {options.valuer, options.checker}) {
    if (access(program.c_str(), X_OK) != 0) usage("not an executable program: " + program);
  }
  return options;
}

// The valuer's points for these runs; throws when it does not answer with a number.
int askValuer(const std::string& valuer, const std::vector<TestRun>& runs) {
  const FreshDir dir("dak-valuer");
  {
    std::ofstream(dir.path() / "verdicts") << valuerInput(runs);
  }
  RunRequest request;
  request.program = valuer;
  request.workDir = dir.path();
  request.stdinPath = dir.path() / "verdicts";
  request.stdoutPath = dir.path() / "points";
  request.limits = {10, 20, 0, 1 << 20};
  const RunResult result = runLimited(request);
  const std::string points = dak::jury::readWholeFile(dir.path() / "points").value_or("");
  char* end = nullptr;
  const long value = std::strtol(points.c_str(), &end, 10);
  if (!result.succeeded() || points.empty() || *end != '\0') {
    throw std::runtime_error("the valuer did not answer with its points: \"" + points + "\"");
  }
  return static_cast<int>(value);
}

struct Task {
  std::size_t solution;
  int test;
};

// Runs every solution on every test, in parallel; on a terminal a line shows how far.
std::vector<std::vector<TestRun>> runAll(const Options& options, const TestPlan& plan) {
  std::vector<Task> tasks;
  // The largest tests first, so that the last runs to finish are short ones.
  for (int test = plan.testCount; test >= 1; --test) {
    for (std::size_t s = 0; s < options.solutions.size(); ++s) tasks.push_back({s, test});
  }
  std::vector<std::vector<TestRun>> runs(options.solutions.size(),
                                         std::vector<TestRun>(static_cast<std::size_t>(plan.testCount)));
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  std::string error;

  auto work = [&] {
    for (std::size_t i = next++; i < tasks.size() && !failed; i = next++) {
      const Task& task = tasks[i];
      try {
        runs[task.solution][static_cast<std::size_t>(task.test - 1)] =
            judgeTest(options.solutions[task.solution], options.checker,
                      options.tests / inputName(task.test), options.tests / answerName(task.test),
                      options.limits);
      } catch (const std::exception& failure) {
        const std::lock_guard<std::mutex> lock(errorLock);
        if (error.empty()) error = failure.what();
        failed = true;
      }
      ++done;
    }
  };
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < std::min<std::size_t>(options.jobs, tasks.size()); ++j) {
    workers.emplace_back(work);
  }
  const bool terminal = isatty(STDERR_FILENO) != 0;
  while (terminal && done < tasks.size() && !failed) {
    std::fprintf(stderr, "\rjudging: %zu of %zu runs", done.load(), tasks.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (std::thread& worker : workers) worker.join();
  if (terminal) std::fprintf(stderr, "\r%40s\r", "");
  if (!error.empty()) throw std::runtime_error(error);
  return runs;
}

// printf's formatting into a string, for the lines that go both to the table and the page.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.pop_back();
  return text;
}

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

void requireTests(const std::filesystem::path& dir, const TestPlan& plan) {
  for (int test = 1; test <= plan.testCount; ++test) {
    for (const std::string& name : {inputName(test), answerName(test)}) {
      if (!std::filesystem::is_regular_file(dir / name)) {
        throw std::runtime_error("no " + (dir / name).string() +
                                 " (generate the tests first: see the README)");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  try {
    if (!options.report.empty()) checkReportWritable(options.report);
    const TestPlan& plan = testPlan();
    requireTests(options.tests, plan);
    const std::vector<Declaration> declarations =
        readDeclarations(options.expected, plan.groups.size());
    const double timeLimit = options.limits.timeLimit;
    const std::string memory = options.limits.memoryBytes > 0
                                   ? std::to_string(options.limits.memoryBytes >> 20) + " MiB"
                                   : std::string("no limit");
    const RunLimits run = solutionLimits(options.limits);
    const std::string heading = formatted(
        "time limit %.3f s of CPU; a run is stopped at %.2fx (after %.0f s of CPU) or "
        "after %.0f s of real time; memory %s; %d tests; %u jobs\n",
        timeLimit, hardLimitFactor, std::ceil(run.cpuSeconds), run.wallSeconds, memory.c_str(),
        plan.testCount, options.jobs);
    std::fputs(heading.c_str(), stdout);
    std::fflush(stdout);

    const auto runs = runAll(options, plan);
    std::vector<Row> rows;
    std::vector<std::string> problems;
    double slowestOk = 0;
    std::string slowestOkAt = "none";
    double quickestTl = 0;
    std::string quickestTlAt;
    for (std::size_t s = 0; s < options.solutions.size(); ++s) {
      Row row{summarise(baseName(options.solutions[s]), runs[s], plan), "not declared", {}};
      SolutionOutcome& o = row.outcome;
      o.valuerTotal = askValuer(options.valuer, runs[s]);
      if (o.valuerTotal != o.groupTotal) {
        problems.push_back(o.name + ": the valuer gave " + std::to_string(o.valuerTotal) +
                           " points, the group table " + std::to_string(o.groupTotal));
      }
      if (const Declaration* declared = findDeclaration(declarations, o.name)) {
        const auto found = differences(o, *declared);
        row.comparison = found.empty() ? "as declared" : "DIFFERS";
        row.differences = found;
        problems.insert(problems.end(), found.begin(), found.end());
        // The margins hold for the solutions the time limit was chosen by.
        if (o.slowestOkTest != 0 && o.slowestOk >= slowestOk) {
          slowestOk = o.slowestOk;
          slowestOkAt = o.name + ", test " + inputName(o.slowestOkTest);
        }
        if (o.quickestTimeLimitTest != 0 && (quickestTlAt.empty() || o.quickestTimeLimit < quickestTl)) {
          quickestTl = o.quickestTimeLimit;
          quickestTlAt = o.name + ", test " + inputName(o.quickestTimeLimitTest);
        }
      }
      rows.push_back(row);
    }

    std::fputs(formatTable(rows, plan, timeLimit).c_str(), stdout);
    std::string closing = "margins over the declared solutions:\n";
    const bool okHeld = slowestOk < acceptedShare * timeLimit;
    closing += formatted("  slowest accepted run   %.3f s = %.2fx the time limit (%s), must stay below %.2fx: %s\n",
                         slowestOk, slowestOk / timeLimit, slowestOkAt.c_str(), acceptedShare,
                         okHeld ? "held" : "BROKEN");
    if (!okHeld) problems.push_back("an accepted run took half the time limit or more");
    if (quickestTlAt.empty()) {
      closing += "  no run ran out of time\n";
    } else {
      const bool tlHeld = quickestTl >= hardLimitFactor * timeLimit;
      closing += formatted("  quickest time-limit run %.3f s = %.2fx the time limit (%s), must reach %.2fx: %s\n",
                           quickestTl, quickestTl / timeLimit, quickestTlAt.c_str(), hardLimitFactor,
                           tlHeld ? "held" : "BROKEN");
      if (!tlHeld) problems.push_back("a time-limit run ended before the hard limit");
    }
    for (const std::string& problem : problems) closing += "DIFFERS: " + problem + "\n";
    if (problems.empty()) {
      closing += "every declared solution scored as declared\n";
    } else {
      closing += formatted("%zu differences\n", problems.size());
    }
    std::fputs(closing.c_str(), stdout);
    if (!options.report.empty()) {
      writeReport(options.report,
                  reportPage({heading, rows, readTestFacts(options.tests, plan), timeLimit,
                              acceptedShare, closing},
                             plan));
      std::printf("report: %s\n", options.report.c_str());
    }
    return problems.empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "judge: %s\n", error.what());
    return 2;
  }
}
