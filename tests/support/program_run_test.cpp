// The tests' own runner: a program that cannot start, or whose end cannot be awaited, fails
// the test with the cause instead of passing for a program that exited.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// A shell script in `dir` that exits with `status`.
std::string script(const ScratchDir& dir, const std::string& name, int status) {
  dir.write(name, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
  std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all);
  return (dir.path() / name).string();
}

// The message of the error runProgram throws, or "no error".
std::string errorOf(const std::string& program, const std::filesystem::path& workDir) {
  try {
    runProgram(program, {}, workDir);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

struct StartCase {
  const char* name;
  const char* program;  // in the scratch directory
  const char* workDir;  // in the scratch directory
  const char* error;    // after "PROGRAM: "
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ProgramStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(ProgramStartTest, NamesTheStepThatFailed) {
  const StartCase& c = GetParam();
  const ScratchDir dir;
  script(dir, "exits", 0);
  dir.write("plain", "not a program\n");
  const std::string program = (dir.path() / c.program).string();
  EXPECT_EQ(errorOf(program, dir.path() / c.workDir), program + ": " + c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ProgramStartTest,
    testing::Values(
        StartCase{"NoProgram", "none", ".", "cannot execute it: No such file or directory"},
        StartCase{"NotExecutable", "plain", ".", "cannot execute it: Permission denied"},
        StartCase{"NoWorkDirectory", "exits", "missing",
                  "cannot enter its work directory: No such file or directory"}),
    [](const testing::TestParamInfo<StartCase>& param) { return param.param.name; });

TEST(ProgramRunTest, ReportsAProgramsOwnStatus127AsItsExit) {
  const ScratchDir dir;
  const auto outcome = runProgram(script(dir, "exits", 127), {}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 127);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.err, "");
}

// With SIGCHLD ignored the system reaps the child itself, so waiting for it fails.
TEST(ProgramRunTest, FailsWhenTheRunCannotBeAwaited) {
  const ScratchDir dir;
  const std::string program = script(dir, "exits", 0);
  const auto previous = std::signal(SIGCHLD, SIG_IGN);
  const std::string error = errorOf(program, dir.path());
  std::signal(SIGCHLD, previous);
  EXPECT_EQ(error, "cannot wait for " + program + ": No child processes");
}

}  // namespace
