// replay_solutions: runs the real solution programs on the inputs of fuzz corpora.
//
//   replay_solutions [--max-files COUNT] DIR...
//
// Every file in the directories (in name order, at most COUNT, 300 by default) becomes the
// dak.in of one run of each solution, each in a fresh directory with a time limit. A run
// passes when its outcome is one that its kind of solution allows; the three checked
// solutions must also agree with each other, and dak_vector with them where they answer.
// Built with sanitizers, the programs also turn any memory or undefined-behaviour fault
// into a failed run. Exit status 0 when every run passed, 1 when one did not, 2 on a
// usage or system error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "allowed_outcomes.h"
#include "problem.h"
#include "sandbox.h"
#include "solution_programs.h"
#include "solution_run.h"

namespace {

namespace fs = std::filesystem;
using dak::fuzz::Header;
using dak::jury::SolutionRun;
using dak::fuzz::SolutionKind;

// Far beyond what any solution needs on an input of a few kilobytes.
const double runWallSeconds = 30;

struct Solution {
  const char* name;
  const char* path;
  SolutionKind kind;
};

// The kind of each solution the package builds, by name.
const std::map<std::string, SolutionKind> kinds = {
    {"dak_kq", SolutionKind::Checked},      {"dak_kq_bug2", SolutionKind::Checked},
    {"dak_kq_slow", SolutionKind::Checked}, {"dak_unchecked", SolutionKind::Unchecked},
    {"dak_vector", SolutionKind::Growable}, {"dak_vector_unsorted", SolutionKind::Growable},
};

// Every solution the package builds, with its kind; throws for one that has none here.
std::vector<Solution> builtSolutions() {
  std::vector<Solution> solutions;
  for (const dak::jury::SolutionProgram& built : dak::jury::solutionPrograms) {
    const auto kind = kinds.find(built.name);
    if (kind == kinds.end()) {
      throw std::runtime_error(std::string(built.name) + " has no kind in the table of kinds");
    }
    solutions.push_back({built.name, built.path, kind->second});
  }
  return solutions;
}

// The header read with the solutions' own binding and reads.
Header readHeader(const fs::path& input) {
  bindStream(input.c_str(), "rt", stdin);
  Header header;
  readInts(header.n, header.c, header.k);
  return header;
}

// One run of `solution` with `input` as its dak.in, as the judge runs it; a run still
// going at the limit is stopped.
SolutionRun runOn(const Solution& solution, const fs::path& input) {
  dak::jury::RunLimits limits;
  limits.wallSeconds = runWallSeconds;
  return dak::jury::runSolution(solution.path, input, limits, dak::jury::Isolation::Isolated);
}

// What a checked solution's run comes to, for comparing the three: the answer, or the
// line of the check it stopped at.
std::string checkedResult(const SolutionRun& outcome) {
  return outcome.result.succeeded() ? outcome.output.value_or("")
                                 : "stop at " + std::to_string(dak::fuzz::stoppedAtLine(outcome));
}

struct Options {
  std::size_t maxFiles = 300;
  std::vector<fs::path> dirs;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--max-files" && i + 1 < argc) {
      char* end = nullptr;
      const long count = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || count < 1) {
        return std::nullopt;
      }
      options.maxFiles = static_cast<std::size_t>(count);
    } else {
      options.dirs.emplace_back(arg);
    }
  }
  if (options.dirs.empty()) {
    return std::nullopt;
  }
  return options;
}

std::vector<fs::path> inputsOf(const Options& options) {
  std::vector<fs::path> inputs;
  for (const auto& dir : options.dirs) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  if (inputs.size() > options.maxFiles) {
    inputs.resize(options.maxFiles);
  }
  return inputs;
}

int replay(const Options& options) {
  const std::vector<Solution> solutions = builtSolutions();
  const std::vector<fs::path> inputs = inputsOf(options);
  std::map<std::string, int> runs;
  int skipped = 0;
  int failures = 0;
  const auto fail = [&failures](const fs::path& input, const std::string& what) {
    std::printf("FAIL %s: %s\n", input.c_str(), what.c_str());
    ++failures;
  };

  for (const auto& input : inputs) {
    const Header header = readHeader(input);
    std::map<std::string, SolutionRun> outcomes;
    for (const auto& solution : solutions) {
      // Their time and memory grow with N whatever the input holds, by design.
      if (solution.kind == SolutionKind::Growable && header.n > nmax) {
        ++skipped;
        continue;
      }
      const SolutionRun outcome = runOn(solution, input);
      ++runs[solution.name];
      if (const auto why = dak::fuzz::disallowed(solution.name, solution.kind, header, outcome)) {
        fail(input, std::string(solution.name) + " " + *why + " (it " +
                        dak::jury::describeEnd(outcome.result) + ")\n" + outcome.errorOutput);
      }
      outcomes.emplace(solution.name, outcome);
    }
    // The checked solutions run on every input; dak_vector only within the limits.
    const SolutionRun& reference = outcomes.at("dak_kq");
    for (const char* other : {"dak_kq_bug2", "dak_kq_slow"}) {
      if (checkedResult(outcomes.at(other)) != checkedResult(reference)) {
        fail(input, std::string(other) + " and dak_kq differ");
      }
    }
    const auto vector = outcomes.find("dak_vector");
    if (vector != outcomes.end() && reference.result.succeeded() &&
        vector->second.output.value_or("") + "\n" != reference.output.value_or("")) {
      fail(input, "dak_vector and dak_kq answer differently within the limits");
    }
  }

  std::printf("%zu inputs;", inputs.size());
  for (const auto& [name, count] : runs) {
    std::printf(" %s %d runs,", name.c_str(), count);
  }
  std::printf(" %d growable-array runs left out for N > %d; %d failed\n", skipped, nmax,
              failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: replay_solutions [--max-files COUNT] DIR...\n");
    return 2;
  }
  try {
    return replay(*options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "replay_solutions: %s\n", error.what());
    return 2;
  }
}
