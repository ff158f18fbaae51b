// validator: checks tests against the problem's limits and the strict layout.
//   validator FILE...      each file against the problem's limits
//   validator --tests DIR  every test of the plan in DIR, each also against its group's
//                          constraints; then the bounds the valid tests reach, per group and
//                          over all tests, on standard output
// Exit status 0 when every file is valid, 1 when one is not ("FILE:LINE: what" on standard
// error for each), 2 for a wrong command line. A bound no test reaches is reported, never
// refused.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "bounds.h"
#include "files.h"
#include "problem_limits.h"
#include "test_plan.h"
#include "validate.h"

namespace {

// Every file against the problem's limits.
bool validateFiles(int count, char** files) {
  bool allValid = true;
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> text = dak::jury::readWholeFile(files[i]);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the file\n", files[i]);
      allValid = false;
      continue;
    }
    const std::string problem =
        dak::jury::validateTest(*text, {dak::jury::itemsRange.high, dak::jury::gainRange.low});
    if (!problem.empty()) {
      std::fprintf(stderr, "%s:%s\n", files[i], problem.c_str());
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
  try {
    if (argc == 3 && std::strcmp(argv[1], "--tests") == 0) return validateTestSet(argv[2]) ? 0 : 1;
    if (argc >= 2 && argv[1][0] != '-') return validateFiles(argc - 1, argv + 1) ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "validator: %s\n", error.what());
    return 2;
  }
  std::fputs("usage: validator FILE... | validator --tests DIR\n", stderr);
  return 2;
}
