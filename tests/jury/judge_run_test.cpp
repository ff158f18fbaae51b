// One solution on one test, as the judge runs and classifies it: each misbehaviour of a
// stand-in program must come out as the contest system's status for it.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "judging.h"
#include "program_run.h"
#include "files.h"
#include "sandbox.h"

namespace {

using dak::jury::judgeTest;
using dak::jury::JudgeLimits;
using dak::jury::Verdict;
using dak::jury::verdictName;
using dak::testing::ScratchDir;

// The worked example, whose answer is 2.
constexpr const char* sample = "3 10 10\n4 3\n0 3\n9 0\n";
constexpr double timeLimit = 0.2;
constexpr long long memoryLimit = 256LL << 20;

struct RunCase {
  const char* name;
  const char* program;
  long long memory;  // 0: none (a sanitized build's own programs cannot start under one)
  Verdict verdict;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class JudgeRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(JudgeRunTest, ClassifiesTheRun) {
  const RunCase& c = GetParam();
  const ScratchDir dir;
  dir.write("001.dat", sample);
  dir.write("001.ans", "2\n");
  const auto run = judgeTest(c.program, CHECKER_PATH, dir.path() / "001.dat",
                             dir.path() / "001.ans", JudgeLimits{timeLimit, c.memory});
  EXPECT_EQ(verdictName(run.verdict), verdictName(c.verdict));
  if (c.verdict == Verdict::TimeLimit && std::string(c.name) == "Spinning") {
    // Stopped only at the hard limit, well past the time limit itself.
    EXPECT_GE(run.cpuSeconds, dak::jury::hardLimitFactor * timeLimit);
  }
  if (c.verdict == Verdict::Ok) {
    EXPECT_LT(run.cpuSeconds, timeLimit);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, JudgeRunTest,
    testing::Values(RunCase{"Reference", DAK_KQ_PATH, 0, Verdict::Ok},
                    RunCase{"FreshDirectory", JURY_FIXTURE_PEEK_PATH, memoryLimit, Verdict::Ok},
                    RunCase{"WrongNumber", JURY_FIXTURE_WRONG_PATH, memoryLimit, Verdict::WrongAnswer},
                    RunCase{"NoOutput", JURY_FIXTURE_SILENT_PATH, memoryLimit, Verdict::PresentationError},
                    RunCase{"Abort", JURY_FIXTURE_CRASH_PATH, memoryLimit, Verdict::RuntimeError},
                    RunCase{"ExitStatus", JURY_FIXTURE_FAILING_PATH, memoryLimit, Verdict::RuntimeError},
                    RunCase{"Spinning", JURY_FIXTURE_SPIN_PATH, memoryLimit, Verdict::TimeLimit},
                    RunCase{"Sleeping", JURY_FIXTURE_SLEEP_PATH, memoryLimit, Verdict::TimeLimit},
                    RunCase{"TooMuchMemory", JURY_FIXTURE_HOG_PATH, memoryLimit, Verdict::MemoryLimit},
                    RunCase{"MemoryWithoutLimit", JURY_FIXTURE_HOG_PATH, 0, Verdict::Ok}),
    [](const testing::TestParamInfo<RunCase>& param) { return param.param.name; });

TEST(SandboxTest, RefusesAProgramThatCannotStart) {
  const dak::jury::FreshDir dir("dak-sandbox-test");
  dak::jury::RunRequest request;
  request.program = (dir.path() / "missing").string();
  request.workDir = dir.path();
  EXPECT_THROW(dak::jury::runLimited(request), std::runtime_error);
}

TEST(SandboxTest, FreshDirectoryGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    const dak::jury::FreshDir dir("dak-sandbox-test");
    kept = dir.path();
    std::filesystem::create_directories(kept / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(kept / "a" / "b"));
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
