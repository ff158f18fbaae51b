// One run of a solution on one test, as the contest system makes it: a fresh directory
// that holds only a copy of the test as the problem's input file, removed after the run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "sandbox.h"

namespace dak::jury {

// The names the solutions read and write, from the package's serve.cfg.
inline constexpr const char* problemInputFile = DAK_INPUT_FILE;
inline constexpr const char* problemOutputFile = DAK_OUTPUT_FILE;

// Runs `solution` on the test `input`. `inspect` is handed the result and the path of the
// output file the run left (it may not exist), while the directory still exists; it may
// start other programs there.
void runSolution(const std::string& solution, const std::filesystem::path& input,
                 const RunLimits& limits,
                 const std::function<void(const RunResult&, const std::filesystem::path& dir)>& inspect);

}  // namespace dak::jury
