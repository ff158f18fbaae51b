// answers: runs the reference solution on the tests of a directory and writes its answers
// beside them, named as the contest system expects them.
// Usage: answers REFERENCE DIR [TEST...] (every test of the plan when none is named).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "solution_run.h"
#include "test_plan.h"

namespace {

// The reference is trusted, not judged: the limits only stop a run that went wrong.
constexpr dak::jury::RunLimits referenceLimits{60, 120, 0, 64 << 20};

void makeAnswer(const std::string& reference, const std::filesystem::path& dir, int test) {
  const std::filesystem::path input = dir / dak::jury::inputName(test);
  if (!std::filesystem::exists(input)) {
    throw std::runtime_error("no test " + input.string());
  }
  const dak::jury::SolutionRun run =
      dak::jury::runSolution(reference, input, referenceLimits, dak::jury::Isolation::Isolated);
  if (!run.result.succeeded() || !run.output) {
    throw std::runtime_error("the reference failed on " + input.string() + ": it " +
                             (run.result.succeeded() ? std::string("left no output file")
                                                     : dak::jury::describeEnd(run.result)) +
                             dak::jury::firstLines(run.errorOutput, 5));
  }
  std::ofstream(dir / dak::jury::answerName(test), std::ios::binary) << *run.output;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: answers REFERENCE DIR [TEST...]\n", stderr);
    return 2;
  }
  try {
    const int testCount = dak::jury::testPlan().testCount;
    std::vector<int> tests;
    for (int i = 3; i < argc; ++i) {
      tests.push_back(dak::jury::parseTestNumber(argv[i]));
    }
    if (tests.empty()) {
      for (int test = 1; test <= testCount; ++test) tests.push_back(test);
    }
    for (const int test : tests) {
      makeAnswer(argv[1], argv[2], test);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "answers: %s\n", error.what());
    return 1;
  }
  return 0;
}
