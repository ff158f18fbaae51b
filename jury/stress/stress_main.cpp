// stress: looks for an input on which a solution and the reference answer differently,
// then shrinks it to a minimal input that still shows the difference.
//
//   stress SOLUTION [--reference PROGRAM] [--seed S] [--count K] [--max-n N] [--jobs N]
//          [--memory-limit MIB] [--out FILE]
//
// SOLUTION and PROGRAM are paths, or the bare names of the package's own solutions
// (dak_vector, dak_kq, ...). Every run is the judge's: its runner, its limits, its
// checker. The same seed gives the same inputs. Exit status 0 when none of the K inputs
// shows a difference, 1 when one does (printed shrunk, with both answers, and with --out
// written as a test file), 2 when the comparison could not be made.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "command_line.h"
#include "differential.h"
#include "files.h"
#include "isolation.h"
#include "judge_defaults.h"
#include "problem_limits.h"
#include "search.h"
#include "shrink.h"
#include "solution_programs.h"

namespace {

using namespace dak::jury;

struct Options {
  std::string solution;
  std::string reference = defaults::reference;
  SearchPlan plan{1, 10000, 10, everyCore()};
  long long memoryBytes = defaults::memoryBytes;
  std::filesystem::path out;
};

[[noreturn]] void refuse(const std::string& problem) { dak::jury::refuse("stress", problem); }

// A bare name of one of the package's solutions is that solution's program; anything
// else is a path, as given.
std::string programNamed(const std::string& name) {
  if (name.find('/') == std::string::npos) {
    for (const SolutionProgram& program : solutionPrograms) {
      if (name == program.name) return program.path;
    }
  }
  return name;
}

void requireProgram(const std::string& program) {
  if (!std::filesystem::is_regular_file(program) || access(program.c_str(), X_OK) != 0) {
    refuse("not an executable program: " + program);
  }
  if (const auto why = unrunnable(program)) refuse(*why);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  CommandLine commandLine(
      "stress",
      "Looks for an input on which SOLUTION and the reference answer differently, then "
      "shrinks it to a minimal input that still shows the difference. SOLUTION and PROGRAM "
      "are paths, or the bare names of the package's own solutions (dak_vector, dak_kq, ...). "
      "Exit status 0 when no input differs, 1 when one does, 2 when the comparison could not "
      "be made.");
  CLI::App& app = commandLine.app;
  app.add_option("SOLUTION", options.solution, "the solution to compare with the reference")
      ->required();
  app.add_option("--reference", options.reference, "the program to compare it with")
      ->type_name("PROGRAM")
      ->default_str(options.reference);
  addWholeNumber(app, "--seed", options.plan.seed, 0, UINT64_MAX,
                 "the seed of the inputs: the same seed, the same inputs")
      ->type_name("S");
  addWholeNumber(app, "--count", options.plan.count, 1, 1000000000, "how many inputs to compare on")
      ->type_name("K");
  addWholeNumber(app, "--max-n", options.plan.maxItems, 1, nmax, "the most items of an input");
  addJobs(app, options.plan.jobs);
  addMemoryLimit(app, options.memoryBytes);
  app.add_option("--out", options.out, "write the shrunk input into FILE as a test")
      ->type_name("FILE");
  commandLine.parse(argc, argv);

  options.solution = programNamed(options.solution);
  options.reference = programNamed(options.reference);
  requireProgram(options.solution);
  requireProgram(options.reference);
  if (!options.out.empty()) {
    const std::filesystem::path dir = std::filesystem::absolute(options.out).parent_path();
    if (!std::filesystem::is_directory(dir) || std::filesystem::is_directory(options.out)) {
      refuse("--out needs a file in an existing directory: " + options.out.string());
    }
  }
  return options;
}

std::string counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  if (const auto why = isolationUnavailable()) {
    refuse("cannot isolate the runs (" + *why +
           "); run as root or where user namespaces are allowed");
  }
  try {
    const std::string solution = baseName(options.solution);
    const std::string reference = baseName(options.reference);
    const SearchPlan& plan = options.plan;
    std::printf("comparing %s with %s on %llu inputs of 1 to %d items, seed %llu\n",
                solution.c_str(), reference.c_str(),
                static_cast<unsigned long long>(plan.count), plan.maxItems,
                static_cast<unsigned long long>(plan.seed));
    std::fflush(stdout);
    Reference judgedBy(options.reference,
                       {defaults::checker, JudgeLimits{defaults::timeLimit, options.memoryBytes}});
    const auto difference = findDifference(options.solution, judgedBy, plan);
    if (!difference) {
      std::printf("no difference in %llu inputs\n", static_cast<unsigned long long>(plan.count));
      return 0;
    }
    std::printf("input %llu differs: %s\n", static_cast<unsigned long long>(difference->number),
                verdictName(difference->comparison.verdict).c_str());
    std::fflush(stdout);
    const Shrunk shrunk = shrinkDifference(options.solution, judgedBy, *difference, plan.jobs);
    std::printf("shrunk in %s to %s:\n%s", counted(static_cast<std::size_t>(shrunk.steps), "step").c_str(),
                counted(shrunk.input.items.size(), "item").c_str(),
                describeShrunk(shrunk, solution, reference, "").c_str());
    if (!options.out.empty()) {
      replaceWholeFile(options.out, validText(shrunk.input), "the test");
      std::printf("written to %s\n", options.out.c_str());
    }
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stress: %s\n", error.what());
    return 2;
  }
}
