// The fate of every mutant: built as the reference is built, judged on the tests as the
// judge judges a solution, and a survivor compared with the unmutated program on random
// small inputs, which tells a likely equivalent mutant from a gap in the tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "judging.h"
#include "mutant_build.h"
#include "mutation.h"
#include "search.h"
#include "shrink.h"

namespace dak::jury {

enum class FateKind {
  Killed,        // a wrong answer or presentation error on a test
  TimedOut,      // over the time limit on a test
  Crashed,       // a run-time error, memory limit or forbidden call on a test
  NotCompiled,
  SameProgram,   // compiles to the very bytes of the unmutated program
  NoDifference,  // passed every test; no input of the search told it apart
  TestGap,       // passed every test, but an input tells it apart
};

struct Fate {
  FateKind kind = FateKind::NotCompiled;
  int test = 0;  // the test that ended it, for the first three kinds
  Verdict verdict = Verdict::Ok;
  std::string error;          // the compiler's complaint, when not compiled
  std::optional<Shrunk> gap;  // the smallest differing input found, for a test gap
};

struct AnalysisSettings {
  std::filesystem::path tests;
  std::string checker;
  JudgeLimits limits;
  unsigned jobs = 1;
  BuildSettings build;
  SearchPlan search;  // for the survivors; its jobs are these jobs
};

// One fate per mutant, in their order. Throws std::runtime_error when the unmutated
// sources do not build or their program fails a test, as nothing can be told then.
std::vector<Fate> analyseMutants(const SourceSet& sources, const std::vector<Mutant>& mutants,
                                 const AnalysisSettings& settings);

// The tests in the order a mutant meets them: the smallest inputs first, so that most
// mutants fail early and the large tests run only for the few that pass the rest.
std::vector<int> testsBySize(const std::filesystem::path& dir);

}  // namespace dak::jury
