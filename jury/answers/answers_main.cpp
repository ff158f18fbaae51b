// answers: runs the reference solution on the tests of a directory and writes its answers
// beside them, named as the contest system expects them; or, with --verify, checks that
// the answers there are exactly what the reference writes.
// Usage: answers [--verify] REFERENCE DIR [TEST...] (every test of the plan when none is
// named). Exit status 0 when done (with --verify: every answer reproduced), 1 when a run
// fails or (with --verify) an answer differs or is missing, each named on standard error;
// 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "solution_run.h"
#include "test_plan.h"

namespace {

// The reference is trusted, not judged: the limits only stop a run that went wrong.
constexpr dak::jury::RunLimits referenceLimits{60, 120, 0, 64 << 20};

// What the reference writes for one test; throws when it fails.
std::string referenceAnswer(const std::string& reference, const std::filesystem::path& dir,
                            int test) {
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
  return *run.output;
}

// The answer's first line as a message shows it.
std::string shown(const std::string& answer) {
  std::string text = "\"";
  text += answer.substr(0, std::min<std::size_t>(answer.find('\n'), 40));
  text += '"';
  return text;
}

// Whether the answer file of `test` holds what the reference writes; names it when not.
bool reproduced(const std::string& reference, const std::filesystem::path& dir, int test) {
  const std::filesystem::path file = dir / dak::jury::answerName(test);
  const std::optional<std::string> kept = dak::jury::readWholeFile(file);
  if (!kept) {
    std::fprintf(stderr, "answers: no answer %s\n", file.c_str());
    return false;
  }
  const std::string answer = referenceAnswer(reference, dir, test);
  if (*kept == answer) return true;
  std::fprintf(stderr, "answers: %s holds %s, the reference answers %s\n", file.c_str(),
               shown(*kept).c_str(), shown(answer).c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool allReproduced = true;
  try {
    dak::jury::CommandLine commandLine(
        "answers",
        "Runs the reference on the tests in DIR and writes its answers beside them; with "
        "--verify writes nothing and checks that every answer there is what the reference "
        "writes.");
    bool verify = false;
    std::string reference;
    std::filesystem::path dir;
    std::vector<int> tests;
    commandLine.app.add_flag("--verify", verify,
                             "check the answers there instead of writing them");
    commandLine.app.add_option("REFERENCE", reference, "the reference solution's program")
        ->required();
    commandLine.app.add_option("DIR", dir, "the directory of the tests")->required();
    dak::jury::addTestNumbers(commandLine.app, tests, dak::jury::testPlan().testCount,
                              "the tests to answer (every test when none is named)");
    commandLine.parse(argc, argv);

    for (const int test : tests) {
      if (verify) {
        allReproduced = reproduced(reference, dir, test) && allReproduced;
      } else {
        dak::jury::writeWholeFile(dir / dak::jury::answerName(test),
                                  referenceAnswer(reference, dir, test));
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "answers: %s\n", error.what());
    return 1;
  }
  return allReproduced ? 0 : 1;
}
