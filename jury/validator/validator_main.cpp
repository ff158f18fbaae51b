// validator: checks tests against the problem's limits and the strict layout.
//   validator FILE...      each file against the problem's limits
//   validator --tests DIR  every test of the plan in DIR, each also against its group's
//                          constraints; then the bounds the valid tests reach, per group and
//                          over all tests, on standard output
// Exit status 0 when every file is valid, 1 when one is not ("FILE:LINE: what" on standard
// error for each), 2 for a wrong command line. A bound no test reaches is reported, never
// refused.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bounds.h"
#include "command_line.h"
#include "files.h"
#include "problem_limits.h"
#include "test_plan.h"
#include "validate.h"

namespace {

// Every file against the problem's limits.
bool validateFiles(const std::vector<std::string>& files) {
  bool allValid = true;
  for (const std::string& file : files) {
    const std::optional<std::string> text = dak::jury::readWholeFile(file);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the file\n", file.c_str());
      allValid = false;
      continue;
    }
    const std::string problem =
        dak::jury::validateTest(*text, {dak::jury::itemsRange.high, dak::jury::gainRange.low});
    if (!problem.empty()) {
      std::fprintf(stderr, "%s:%s\n", file.c_str(), problem.c_str());
      allValid = false;
    }
  }
  return allValid;
}

// Every test of the plan against its group's constraints too; then the bounds they reach.
bool validateTestSet(const std::filesystem::path& dir) {
  const dak::jury::TestPlan& plan = dak::jury::testPlan();
  const dak::jury::TestSetCheck checked = dak::jury::checkTestSet(dir, plan);
  for (const std::string& problem : checked.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  std::fputs(dak::jury::formatBounds(dak::jury::boundsReport(checked.tests, plan)).c_str(), stdout);
  return checked.problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
  dak::jury::CommandLine commandLine(
      "validator",
      "Checks tests against the problem's limits and the strict layout; with --tests, every "
      "test of the plan in DIR, each also against its group's constraints, then the bounds "
      "the valid tests reach.");
  std::vector<std::string> files;
  std::filesystem::path testsDir;
  CLI::Option* tests = dak::jury::addTestsDir(commandLine.app, testsDir,
                                              "check every test of the plan in this directory");
  commandLine.app.add_option("FILE", files, "a test to check against the problem's limits")
      ->excludes(tests);
  commandLine.parse(argc, argv);
  const bool wholeSet = tests->count() > 0;
  if (files.empty() && !wholeSet) {
    commandLine.refuse("nothing to check: name the files, or their directory with --tests");
  }
  try {
    return (wholeSet ? validateTestSet(testsDir) : validateFiles(files)) ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "validator: %s\n", error.what());
    return 2;
  }
}
