// validator: checks tests against the problem's limits and the strict layout.
//   validator FILE...      each file against the problem's limits
//   validator --tests DIR  every test of the plan in DIR, each also against its group's
//                          constraints
// Exit status 0 when every file is valid, 1 when one is not ("FILE:LINE: what" on standard
// error for each), 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "problem_limits.h"
#include "files.h"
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
  std::vector<Job> jobs;
  try {
    if (argc == 3 && std::strcmp(argv[1], "--tests") == 0) {
      for (const dak::jury::Group& group : dak::jury::testPlan().groups) {
        for (int test = group.first; test <= group.last; ++test) {
          jobs.push_back({std::filesystem::path(argv[2]) / dak::jury::inputName(test),
                          {group.maxItems, group.minGain}});
        }
      }
    } else if (argc >= 2 && argv[1][0] != '-') {
      for (int i = 1; i < argc; ++i) {
        jobs.push_back({argv[i], {dak::jury::itemsRange.high, dak::jury::gainRange.low}});
      }
    } else {
      std::fputs("usage: validator FILE... | validator --tests DIR\n", stderr);
      return 2;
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
