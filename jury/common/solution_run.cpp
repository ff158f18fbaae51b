/*
 * Runs a solution on one test and gathers what it left, by one of two paths that fill the same
 * SolutionRun. Without isolation, runPlain makes the directory, starts the program through
 * runLimited and reads the files back itself. Otherwise runIsolated does the work and its results
 * are carried over. Both paths are given errorOutputLimit for standard error.
 */
#include "solution_run.h"

#include <algorithm>

#include "files.h"
#include "isolation.h"

namespace dak::jury {
namespace {

std::string firstBytes(const std::filesystem::path& file, long long limit) {
  std::string text = readWholeFile(file).value_or("");
  if (text.size() > static_cast<std::size_t>(limit)) text.resize(static_cast<std::size_t>(limit));
  return text;
}

SolutionRun runPlain(const std::string& solution, const std::filesystem::path& input,
                     const RunLimits& limits) {
  // The program's directory holds nothing but the input, and whatever it writes beside it
  // goes with the rest.
  const RunDir dir("dak-run");
  std::filesystem::copy_file(input, dir.work() / problemInputFile);

  RunRequest request;
  request.program = solution;
  request.workDir = dir.work();
  request.stderrPath = dir.beside("stderr");
  request.limits = limits;
  SolutionRun run;
  run.result = runLimited(request);
  const std::filesystem::path output = dir.work() / problemOutputFile;
  // symlink_status does not follow links, so an output name left as a link, even to a regular
  // file, counts as no output and run.output stays empty.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(output))) {
    run.output = readWholeFile(output);
  }
  run.errorOutput = firstBytes(request.stderrPath, errorOutputLimit);
  return run;
}

}  // namespace

std::string firstLines(const std::string& errorOutput, int count) {
  std::string lines;
  std::size_t start = 0;
  for (int i = 0; i < count && start < errorOutput.size(); ++i) {
    // Without a further newline find gives npos, and the minimum takes the end of the text. For
    // two lines "a" and "b", each ended by a newline, start goes 0, 2, 4 and stops at the size, so
    // the last newline adds no empty line.
    const std::size_t end = std::min(errorOutput.find('\n', start), errorOutput.size());
    lines += "\n  " + errorOutput.substr(start, end - start);
    start = end + 1;
  }
  return lines;
}

SolutionRun runSolution(const std::string& solution, const std::filesystem::path& input,
                        const RunLimits& limits, Isolation isolation) {
  if (isolation == Isolation::None) return runPlain(solution, input, limits);
  IsolatedRequest request;
  request.program = solution;
  request.input = input;
  request.inputName = problemInputFile;
  request.outputName = problemOutputFile;
  request.errorBytes = errorOutputLimit;
  request.limits = limits;
  IsolatedRun isolated = runIsolated(request);
  SolutionRun run;
  run.result = isolated.result;
  run.output = std::move(isolated.output);
  run.errorOutput = std::move(isolated.errorOutput);
  return run;
}

}  // namespace dak::jury
