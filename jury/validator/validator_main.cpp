// validator: checks tests against the problem's limits and the strict layout.
//   validator FILE...      each file against the problem's limits
//   validator --tests DIR  every test of the plan in DIR, each also against its group's
//                          constraints
// Exit status 0 when every file is valid, 1 when one is not ("FILE:LINE: what" on standard
// error for each), 2 for a wrong command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "problem_limits.h"
#include "sandbox.h"
#include "test_plan.h"
#include "validate.h"

namespace {

struct Job {
  std::filesystem::path file;
  dak::jury::ExtraLimits extra;
};

}  // namespace

int main(int argc, char** argv) {
  dak::jury::CommandLine commandLine(
      "validator",
      "Checks tests against the problem's limits and the strict layout; with --tests, every "
      "test of the plan in DIR, each also against its group's constraints.");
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

  std::vector<Job> jobs;
  try {
    if (wholeSet) {
      for (const dak::jury::Group& group : dak::jury::testPlan().groups) {
        for (int test = group.first; test <= group.last; ++test) {
          jobs.push_back({testsDir / dak::jury::inputName(test), {group.maxItems, group.minGain}});
        }
      }
    }
    for (const std::string& file : files) {
      jobs.push_back({file, {dak::jury::itemsRange.high, dak::jury::gainRange.low}});
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "validator: %s\n", error.what());
    return 2;
  }

  bool allValid = true;
  for (const Job& job : jobs) {
    const std::optional<std::string> text = dak::jury::readWholeFile(job.file);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the file\n", job.file.c_str());
      allValid = false;
      continue;
    }
    const std::string problem = dak::jury::validateTest(*text, job.extra);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s:%s\n", job.file.c_str(), problem.c_str());
      allValid = false;
    }
  }
  return allValid ? 0 : 1;
}
