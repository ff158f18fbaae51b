// mutants: which small faults in the reference do the tests miss?
//
//   mutants [--tests DIR] [--jobs N] [--source FILE] [--line FILE:LINE]... [--list]
//           [--count K] [--memory-limit MIB]
//
// Makes one-change mutants of the source and the headers beside it that it includes,
// builds each with the package's compiler and flags, judges it on the tests as the judge
// does (the smallest tests first, up to its first failed test), and compares each survivor
// with the unmutated program on K random small inputs (1000 unless --count says). --line
// keeps the mutants of the lines named, --list only lists the mutants. Exit status 0 when
// no survivor shows a difference, 1 when one does (a gap in the tests, shown with its
// smallest input), 2 when the analysis could not be made.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "isolation.h"
#include "judge_defaults.h"
#include "mutant_analysis.h"
#include "mutant_build.h"
#include "mutant_build_settings.h"
#include "mutant_report.h"
#include "mutation.h"

namespace {

using namespace dak::jury;

// The search for a survivor: a few thousand small inputs of a fixed series.
constexpr SearchPlan survivorSearch{1, 1000, 8, 1};

struct Options {
  std::filesystem::path tests = defaults::testsDir;
  std::filesystem::path source = mutant_build::source;
  unsigned jobs = everyCore();
  long long memoryBytes = defaults::memoryBytes;
  std::uint64_t count = survivorSearch.count;
  std::vector<std::string> lines;  // FILE:LINE
  bool list = false;
};

[[noreturn]] void refuse(const std::string& problem) { dak::jury::refuse("mutants", problem); }

// FILE:LINE, with a line number that a source can have.
std::string lineRule(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 ||
      !wholeNumber(text.substr(colon + 1), 1, 1000000)) {
    return "--line needs FILE:LINE, not " + text;
  }
  return "";
}

Options parseOptions(int argc, char** argv) {
  Options options;
  CommandLine commandLine(
      "mutants",
      "Makes one-change mutants of the reference's source and the headers beside it that it "
      "includes, builds each as the package builds the reference, judges it on the tests "
      "and compares each survivor with the unmutated program on random small inputs. Exit "
      "status 0 when no survivor shows a difference, 1 when one does (a gap in the tests), "
      "2 when the analysis could not be made.");
  CLI::App& app = commandLine.app;
  addTestsDir(app, options.tests, "the tests to judge the mutants on");
  addJobs(app, options.jobs);
  app.add_option("--source", options.source, "the source to mutate")
      ->type_name("FILE")
      ->default_str(options.source.string());
  app.add_option("--line", options.lines, "keep only the mutants of this line (again for more)")
      ->type_name("FILE:LINE")
      ->allow_extra_args(false)
      ->check(refusing(lineRule));
  addWholeNumber(app, "--count", options.count, 1, 1000000000,
                 "random small inputs to compare each survivor on")
      ->type_name("K");
  addMemoryLimit(app, options.memoryBytes);
  app.add_flag("--list", options.list, "only list the mutants, one a line");
  commandLine.parse(argc, argv);
  return options;
}

// The mutants of every file, kept to the lines named when any are.
std::vector<Mutant> chosenMutants(const SourceSet& sources, const std::vector<std::string>& lines) {
  std::vector<Mutant> mutants;
  for (std::size_t f = 0; f < sources.files.size(); ++f) {
    for (Mutant& mutant : mutantsOf(sources.files[f], f)) {
      const std::string at = sources.files[f].name + ":" + std::to_string(mutant.line);
      if (lines.empty() || std::find(lines.begin(), lines.end(), at) != lines.end()) {
        mutants.push_back(std::move(mutant));
      }
    }
  }
  for (const std::string& line : lines) {
    const bool any = std::any_of(mutants.begin(), mutants.end(), [&](const Mutant& m) {
      return sources.files[m.file].name + ":" + std::to_string(m.line) == line;
    });
    if (!any) refuse("no mutant on " + line);
  }
  return mutants;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parseOptions(argc, argv);
  try {
    const SourceSet sources = readSources(options.source);
    const std::vector<Mutant> mutants = chosenMutants(sources, options.lines);
    if (options.list) {
      for (const Mutant& mutant : mutants) std::printf("%s\n", describeMutant(mutant, sources).c_str());
      std::printf("%zu mutants\n", mutants.size());
      return 0;
    }
    if (const auto why = isolationUnavailable()) {
      refuse("cannot isolate the runs (" + *why +
             "); run as root or where user namespaces are allowed");
    }
    AnalysisSettings settings;
    settings.tests = options.tests;
    settings.checker = defaults::checker;
    settings.limits = {defaults::timeLimit, options.memoryBytes};
    settings.jobs = options.jobs;
    settings.build = {mutant_build::compiler, mutant_build::flags};
    settings.search = survivorSearch;
    settings.search.count = options.count;
    const std::vector<Fate> fates = analyseMutants(sources, mutants, settings);
    std::fputs(report(mutants, fates, sources, options.count).c_str(), stdout);
    const bool gap = std::any_of(fates.begin(), fates.end(),
                                 [](const Fate& fate) { return fate.kind == FateKind::TestGap; });
    return gap ? 1 : 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mutants: %s\n", error.what());
    return 2;
  }
}
