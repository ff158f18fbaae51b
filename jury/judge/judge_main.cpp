// judge: runs solutions on every test of the package, as the contest system would, and
// prints one table row per solution with its verdicts by group and the valuer's points.
//
//   judge [--tests DIR] [--valuer PATH] [--checker PATH] [--expected FILE]
//         [--time-limit SECONDS] [--memory-limit MIB] [--jobs N] [--no-isolation]
//         [--report FILE] [--time-limits] [SOLUTION...]
//
// The defaults are the package's own programs, tests, declarations and the limits of its
// serve.cfg. --memory-limit 0 runs without a memory limit (a sanitized build's programs
// cannot start under one). Every run of a solution is isolated as the contest system
// isolates a submission; --no-isolation runs them as plain child processes instead.
// --report FILE also writes the report as one web page after the table. --time-limits lets
// the runs go on to 5 times the limit and tells the time limits that keep every margin.
// Without solutions it judges the package's six. Exit status 0 when every declared
// solution scored as declared and the time limit kept its margins, 1 when not (each
// difference is named), 2 when the judging itself could not be done.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "bounds.h"
#include "command_line.h"
#include "declarations.h"
#include "files.h"
#include "isolation.h"
#include "judge_defaults.h"
#include "judging.h"
#include "margins.h"
#include "outcome.h"
#include "report.h"
#include "report_page.h"
#include "sandbox.h"
#include "test_facts.h"
#include "test_plan.h"
#include "time_limits.h"
#include "valuer_call.h"

namespace {

using namespace dak::jury;

struct Options {
  std::filesystem::path tests = defaults::testsDir;
  std::string valuer = defaults::valuer;
  std::string checker = defaults::checker;
  std::filesystem::path expected = defaults::expected;
  JudgeLimits limits{defaults::timeLimit, defaults::memoryBytes};
  unsigned jobs = everyCore();
  std::vector<std::string> solutions;
  std::filesystem::path report;  // empty: no page
  bool timeLimits = false;       // measure the time-limit runs and tell the limits that fit
};

// The largest time limit taken, in seconds.
constexpr double maxTimeLimit = 1e6;

Options parseOptions(int argc, char** argv) {
  Options options;
  CommandLine commandLine(
      "judge",
      "Runs solutions (the package's six by default) on every test of the package as the "
      "contest system would, each run isolated, and prints one table row per solution with "
      "its verdicts by group and the valuer's points. Exit status 0 when every declared "
      "solution scored as declared and the time limit kept its margins, 1 when not, 2 when "
      "the judging could not be done.");
  CLI::App& app = commandLine.app;
  addTestsDir(app, options.tests, "the tests and their answers");
  app.add_option("--valuer", options.valuer, "the valuer that scores the verdicts")
      ->type_name("PATH")
      ->default_str(options.valuer);
  app.add_option("--checker", options.checker, "the checker of every answer")
      ->type_name("PATH")
      ->default_str(options.checker);
  app.add_option("--expected", options.expected, "what each solution is declared to score")
      ->type_name("FILE")
      ->default_str(options.expected.string());
  addSeconds(app, "--time-limit", options.limits.timeLimit, maxTimeLimit,
             "the time limit in seconds of CPU");
  addMemoryLimit(app, options.limits.memoryBytes);
  addJobs(app, options.jobs);
  app.add_flag_callback(
      "--no-isolation", [&options] { options.limits.isolation = Isolation::None; },
      "run the solutions as plain child processes");
  app.add_flag_callback(
      "--time-limits",
      [&options] {
        options.timeLimits = true;
        options.limits.stopFactor = measuredLimitFactor;
      },
      "measure the time-limit runs to the end and tell the time limits that keep every margin");
  const CLI::Option* report =
      app.add_option("--report", options.report, "also write the report page into FILE")
          ->type_name("FILE");
  app.add_option("SOLUTION", options.solutions,
                 "a program to judge: compiled, or a script whose #! interpreter lies in /usr/bin or /usr/lib");
  commandLine.parse(argc, argv);

  if (report->count() > 0 && options.report.empty()) {
    commandLine.refuse("--report needs a file name");
  }
  if (options.solutions.empty()) {
    options.solutions.assign(std::begin(defaults::solutions), std::end(defaults::solutions));
  }
  if (options.solutions.empty()) commandLine.refuse("no solution to judge");
  if (options.valuer.empty()) commandLine.refuse("no valuer: name one with --valuer");
  for (const std::string& program : options.solutions) {
    if (access(program.c_str(), X_OK) != 0) {
      commandLine.refuse("not an executable program: " + program);
    }
    if (options.limits.isolation == Isolation::Isolated) {
      if (const auto why = unrunnable(program)) commandLine.refuse(*why);
    }
  }
  for (const std::string& program : {options.valuer, options.checker}) {
    if (access(program.c_str(), X_OK) != 0) {
      commandLine.refuse("not an executable program: " + program);
    }
  }
  return options;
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

// The limits, the runs' isolation and the machine's share of the work, as one line.
std::string headingLine(const Options& options, const TestPlan& plan) {
  const JudgeLimits& limits = options.limits;
  const std::string memory = limits.memoryBytes > 0
                                 ? std::to_string(limits.memoryBytes >> 20) + " MiB"
                                 : std::string("no limit");
  const std::string isolation =
      limits.isolation == Isolation::Isolated
          ? "isolated runs; memory by address space, ML when a retry with 4x succeeds or "
            "exceeds the limit"
          : "runs NOT isolated (--no-isolation)";
  const RunLimits run = solutionLimits(limits);
  // An isolated run's init stops it at its CPU limit exactly; a plain one runs on to the
  // next whole second, where its CPU-time limit ends it.
  std::array<char, 64> cpu{};
  if (limits.isolation == Isolation::Isolated) {
    std::snprintf(cpu.data(), cpu.size(), "%.3f s of CPU", run.cpuSeconds);
  } else {
    std::snprintf(cpu.data(), cpu.size(), "after %.0f s of CPU", std::ceil(run.cpuSeconds));
  }
  std::array<char, 512> line{};
  std::snprintf(line.data(), line.size(),
                "time limit %.3f s of CPU; a run is stopped at %.2fx (%s) or "
                "after %.0f s of real time; memory %s; %d tests; %u jobs; %s\n",
                limits.timeLimit, limits.stopFactor, cpu.data(), run.wallSeconds, memory.c_str(),
                plan.testCount, options.jobs, isolation.c_str());
  return line.data();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  if (options.limits.isolation == Isolation::Isolated) {
    if (const auto why = isolationUnavailable()) {
      std::fprintf(stderr,
                   "judge: cannot isolate the runs (%s); run as root or where user namespaces "
                   "are allowed, or pass --no-isolation\n",
                   why->c_str());
      return 2;
    }
  }
  try {
    if (!options.report.empty()) checkReplaceable(options.report, "the report");
    const TestPlan& plan = testPlan();
    requireTests(options.tests, plan);
    const std::vector<Declaration> declarations =
        readDeclarations(options.expected, plan.groups.size());
    const std::string heading = headingLine(options, plan);
    std::fputs(heading.c_str(), stdout);
    std::fflush(stdout);

    // The bounds the tests reach are read beside the runs, on one thread of their own.
    std::future<BoundsReport> boundsRead = std::async(std::launch::async, [&options, &plan] {
      return boundsReport(checkTestSet(options.tests, plan).tests, plan);
    });
    const auto runs = runAll(options, plan);
    std::vector<Row> rows;
    std::vector<std::string> problems;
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
      }
      rows.push_back(row);
    }
    // The margins hold for the solutions the time limit was chosen by.
    std::vector<const SolutionOutcome*> declared;
    for (const Row& row : rows) {
      if (row.comparison != "not declared") declared.push_back(&row.outcome);
    }
    const Margins margins = measureMargins(declared, options.limits.timeLimit);
    const auto marginsBroken = marginProblems(margins);
    problems.insert(problems.end(), marginsBroken.begin(), marginsBroken.end());

    std::fputs(formatTable(rows, plan, options.limits.timeLimit).c_str(), stdout);
    // What follows the table goes to the page as well.
    std::string closing = formatMargins(margins, solutionLimits(options.limits).wallSeconds);
    if (options.timeLimits) {
      closing += formatTimeLimits(margins, options.limits.stopFactor, defaults::timeLimit,
                                  options.limits.timeLimit);
    }
    const BoundsReport bounds = boundsRead.get();
    closing += boundsSummary(bounds);
    for (const std::string& problem : problems) closing += "DIFFERS: " + problem + "\n";
    closing += problems.empty() ? std::string("every declared solution scored as declared\n")
                                : std::to_string(problems.size()) + " differences\n";
    std::fputs(closing.c_str(), stdout);
    if (!options.report.empty()) {
      replaceWholeFile(options.report,
                       reportPage({heading, rows, readTestFacts(options.tests, plan),
                                   options.limits.timeLimit, acceptedShare, closing, bounds},
                                  plan),
                       "the report");
      std::printf("report: %s\n", options.report.c_str());
    }
    return problems.empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "judge: %s\n", error.what());
    return 2;
  }
}
