/*
 * Decides a fate for each mutant in stages that narrow the work. The unmutated program is built
 * and must pass the tests first; then the mutants are built in parallel, and those with identical
 * bytes are merged. One mutant of each distinct program is judged until its first failure, and
 * those that pass go on to the search for a differing input. The stages share vectors indexed by
 * mutant, and the fates of merged mutants are copied last, once the others are final.
 */
#include "mutant_analysis.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "files.h"
#include "parallel.h"
#include "test_plan.h"

namespace dak::jury {
namespace {

// On a terminal, a line on standard error that shows how far a long analysis has come.
class Progress {
 public:
  Progress() : shown_(isatty(STDERR_FILENO) != 0) {}
  // Blanks the line, also when an exception unwinds the analysis, so that later messages start on
  // a clean one.
  ~Progress() {
    if (shown_) std::fprintf(stderr, "\r%60s\r", "");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void show(const char* step, std::size_t done, std::size_t total) {
    if (!shown_) return;
    // Parallel jobs call this. The lock keeps their writes apart but not in order, so a lower
    // count may appear after a higher one.
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "\r%s: %zu of %zu      ", step, done, total);
  }

 private:
  bool shown_;
  std::mutex mutex_;
};

struct Failure {
  int test = 0;
  TestRun run;
};

TestRun judgeOn(const std::string& program, int test, const AnalysisSettings& settings) {
  TestRun run = judgeTest(program, settings.checker, settings.tests / inputName(test),
                          settings.tests / answerName(test), settings.limits);
  // A checker failure says nothing about the program under test, so it is thrown as an error and
  // not returned as a failed test.
  if (run.verdict == Verdict::CheckFailed) {
    throw std::runtime_error("the checker failed on test " + inputName(test) + ": " + run.reason);
  }
  return run;
}

// The first test of `order` that `program` fails; the rest are not run.
std::optional<Failure> firstFailure(const std::string& program, const std::vector<int>& order,
                                    const AnalysisSettings& settings) {
  for (const int test : order) {
    TestRun run = judgeOn(program, test, settings);
    if (run.verdict != Verdict::Ok) return Failure{test, std::move(run)};
  }
  return std::nullopt;
}

Fate fateOf(const Failure& failure) {
  Fate fate;
  fate.test = failure.test;
  fate.verdict = failure.run.verdict;
  switch (failure.run.verdict) {
    case Verdict::WrongAnswer:
    case Verdict::PresentationError: fate.kind = FateKind::Killed; break;
    case Verdict::TimeLimit: fate.kind = FateKind::TimedOut; break;
    // Run-time errors, memory limits and forbidden calls end here. Ok and CheckFailed do not
    // arrive: firstFailure passes over the one and judgeOn throws on the other.
    default: fate.kind = FateKind::Crashed; break;
  }
  return fate;
}

// The unmutated program must pass every test, or no mutant's fate means anything.
void requirePassing(const std::string& program, const std::vector<int>& order,
                    const AnalysisSettings& settings) {
  // Sized in advance so that each job writes only its own slot and needs no lock.
  std::vector<TestRun> runs(order.size());
  const auto failed = firstInParallel(order.size(), settings.jobs, [&](std::size_t i) {
    runs[i] = judgeOn(program, order[i], settings);
    return runs[i].verdict != Verdict::Ok;
  });
  if (failed) {
    throw std::runtime_error("the unmutated program fails test " + inputName(order[*failed]) +
                             " (" + verdictName(runs[*failed].verdict) + "): " +
                             runs[*failed].reason);
  }
}

}  // namespace

std::vector<int> testsBySize(const std::filesystem::path& dir) {
  std::vector<std::pair<std::uintmax_t, int>> sized;
  for (int test = 1; test <= testPlan().testCount; ++test) {
    for (const std::string& name : {inputName(test), answerName(test)}) {
      if (!std::filesystem::is_regular_file(dir / name)) {
        throw std::runtime_error("no " + (dir / name).string() +
                                 " (generate the tests first: see the README)");
      }
    }
    sized.emplace_back(std::filesystem::file_size(dir / inputName(test)), test);
  }
  // Pairs sort by size, then by test number, which makes the order repeatable: tests 2 and 3 of
  // 120 bytes and test 5 of 40 give 5, 2, 3.
  std::sort(sized.begin(), sized.end());
  std::vector<int> order;
  for (const auto& [size, test] : sized) order.push_back(test);
  return order;
}

std::vector<Fate> analyseMutants(const SourceSet& sources, const std::vector<Mutant>& mutants,
                                 const AnalysisSettings& settings) {
  // Comes before the builds, so that a missing test file is reported before time is spent on
  // compiling.
  const std::vector<int> order = testsBySize(settings.tests);
  const FreshDir work("dak-mutants");
  Progress progress;

  const Build original = buildProgram(settings.build, sources.files, work.path() / "original");
  if (!original.compiled) {
    throw std::runtime_error("the unmutated sources do not compile: " + original.error);
  }
  requirePassing(original.program.string(), order, settings);

  std::vector<Build> builds(mutants.size());
  std::atomic<std::size_t> built{0};
  forEachInParallel(mutants.size(), settings.jobs, [&](std::size_t i) {
    // Each job edits its own copy of the sources and builds in a folder numbered by mutant, so
    // parallel builds do not disturb one another.
    std::vector<SourceFile> files = sources.files;
    SourceFile& changed = files[mutants[i].file];
    changed.text = applyEdits(changed.text, mutants[i].edits);
    builds[i] = buildProgram(settings.build, files, work.path() / ("mutant-" + std::to_string(i + 1)));
    progress.show("building the mutants", ++built, mutants.size());
  });

  // Mutants that compile to the same bytes are one program, judged once.
  std::vector<Fate> fates(mutants.size());
  const std::string originalBytes = readWholeFile(original.program).value_or("");
  std::map<std::string, std::size_t> programs;
  std::vector<std::size_t> distinct;
  // mutants.size() is no valid index and marks a mutant without an earlier twin. If mutants 0 and
  // 2 of three are the same program, distinct is {0, 1} and sameAs is {3, 3, 0}.
  std::vector<std::size_t> sameAs(mutants.size(), mutants.size());
  for (std::size_t i = 0; i < mutants.size(); ++i) {
    if (!builds[i].compiled) {
      // The kind stays NotCompiled, the default of a Fate.
      fates[i].error = builds[i].error;
      continue;
    }
    std::string bytes = readWholeFile(builds[i].program).value_or("");
    if (bytes == originalBytes) {
      fates[i].kind = FateKind::SameProgram;
      continue;
    }
    // The map keeps the first mutant with these bytes. That one has no twin of its own, so sameAs
    // never forms a chain.
    const auto [first, fresh] = programs.emplace(std::move(bytes), i);
    if (fresh) distinct.push_back(i);
    else sameAs[i] = first->second;
  }

  std::atomic<std::size_t> judged{0};
  forEachInParallel(distinct.size(), settings.jobs, [&](std::size_t j) {
    // j counts distinct programs, while builds and fates are indexed by mutant. No two jobs share
    // an i, so the writes below need no lock.
    const std::size_t i = distinct[j];
    const auto failure = firstFailure(builds[i].program.string(), order, settings);
    if (failure) fates[i] = fateOf(*failure);
    else fates[i].kind = FateKind::NoDifference;
    progress.show("judging the mutants", ++judged, distinct.size());
  });

  // A survivor against the unmutated program, whose answers every search shares.
  Reference reference(original.program.string(), {settings.checker, settings.limits});
  SearchPlan plan = settings.search;
  plan.jobs = settings.jobs;
  std::vector<std::size_t> survivors;
  for (const std::size_t i : distinct) {
    if (fates[i].kind == FateKind::NoDifference) survivors.push_back(i);
  }
  // Survivors are taken one at a time because the search and the shrinking are themselves given
  // all the jobs.
  for (std::size_t k = 0; k < survivors.size(); ++k) {
    progress.show("comparing the survivors", k, survivors.size());
    const std::string program = builds[survivors[k]].program.string();
    const auto difference = findDifference(program, reference, plan);
    if (difference) {
      Fate& fate = fates[survivors[k]];
      fate.kind = FateKind::TestGap;
      fate.gap = shrinkDifference(program, reference, *difference, settings.jobs);
    }
  }
  // Must follow the search: a twin copied earlier would miss a change to TestGap and the input
  // that goes with it.
  for (std::size_t i = 0; i < mutants.size(); ++i) {
    if (sameAs[i] != mutants.size()) fates[i] = fates[sameAs[i]];
  }
  return fates;
}

}  // namespace dak::jury
