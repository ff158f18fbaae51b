// One run of a solution on one test, as the contest system makes it: the test as the
// problem's input file and nothing else in sight, then what the run left.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sandbox.h"
#include "serve_cfg.h"

namespace dak::jury {

// The names the solutions read and write, from the package's serve.cfg.
inline constexpr const char* problemInputFile = serve::inputFile;
inline constexpr const char* problemOutputFile = serve::outputFile;

// How a solution is run: isolated as the contest system isolates a submission (fresh
// namespaces, an unprivileged user, a system-call filter), or as a plain child process.
enum class Isolation { Isolated, None };

struct SolutionRun {
  RunResult result;
  // The output file it left, when it left one that is a regular file.
  std::optional<std::string> output;
  std::string errorOutput;  // its standard error, at most errorOutputLimit bytes
};

inline constexpr long long errorOutputLimit = 64 << 10;

// The first `count` lines of a run's standard error, each on a line of its own indented
// under a message; empty when it wrote nothing.
std::string firstLines(const std::string& errorOutput, int count);

// Runs `solution` on the test `input` under `limits`. Throws std::runtime_error when the
// run cannot be made at all (the program cannot be started, the isolation cannot be set up).
SolutionRun runSolution(const std::string& solution, const std::filesystem::path& input,
                        const RunLimits& limits, Isolation isolation);

}  // namespace dak::jury
