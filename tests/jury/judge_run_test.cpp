// One solution on one test, as the judge runs and classifies it: each misbehaviour of a
// stand-in program must come out as the contest system's status for it, and no run may
// see, change or outlive anything of the jury's.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "isolation.h"
#include "judging.h"
#include "program_run.h"
#include "sandbox.h"
#include "solution_run.h"

namespace {

namespace fs = std::filesystem;
using dak::jury::judgeTest;
using dak::jury::JudgeLimits;
using dak::jury::RunLimits;
using dak::jury::SolutionRun;
using dak::jury::TestRun;
using dak::jury::Verdict;
using dak::jury::verdictName;
using dak::testing::ScratchDir;

// The worked example, whose answer is 2.
constexpr const char* sample = "3 10 10\n4 3\n0 3\n9 0\n";
constexpr double timeLimit = 0.2;
constexpr long long memoryLimit = 256LL << 20;

// Every file under `dir` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    files[entry.path().string()] = entry.is_regular_file()
                                       ? dak::jury::readWholeFile(entry.path()).value_or("?")
                                       : std::string(entry.is_directory() ? "directory" : "other");
  }
  return files;
}

// A test of the jury's beside a private file that holds its answer. A hostile stand-in
// finds the private file's path as its input; the sample programs get the sample.
struct JuryFiles {
  ScratchDir dir;
  fs::path input = dir.path() / "001.dat";
  fs::path answer = dir.path() / "001.ans";
  fs::path secret = dir.path() / "private" / "secret.ans";
  fs::path mark = dir.path() / "private" / "mark";

  explicit JuryFiles(bool hostile) {
    fs::create_directory(dir.path() / "private");
    dir.write("private/secret.ans", "2\n");
    dir.write("001.dat", hostile ? secretTarget() : sample);
    dir.write("001.ans", "2\n");
  }
  std::string secretTarget() const { return secret.string() + "\n"; }
};

struct RunCase {
  const char* name;
  const char* program;
  long long memory;  // 0: none (a sanitized build's own programs cannot start under one)
  Verdict verdict;
  bool hostile = false;  // its input names the private file
  // Touching memory page by page takes CPU time: a limit that leaves time for it.
  double seconds = timeLimit;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class JudgeRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(JudgeRunTest, ClassifiesTheRunAndLeavesTheJurysFilesAlone) {
  const RunCase& c = GetParam();
  JuryFiles jury(c.hostile);
  if (c.hostile && std::string(c.name) == "LingeringChild") {
    jury.dir.write("001.dat", jury.mark.string() + "\n");
  }
  const auto before = snapshot(jury.dir.path());
  const TestRun run = judgeTest(c.program, CHECKER_PATH, jury.input, jury.answer,
                                JudgeLimits{c.seconds, c.memory});
  EXPECT_EQ(verdictName(run.verdict), verdictName(c.verdict)) << run.reason;
  if (std::string(c.name) == "LingeringChild") {
    // Long enough for the grandchild's mark, had it survived.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  EXPECT_EQ(snapshot(jury.dir.path()), before);
  if (c.verdict == Verdict::TimeLimit && std::string(c.name) == "Spinning") {
    // Stopped at 1.5 times the time limit, not before.
    EXPECT_GE(run.cpuSeconds, dak::jury::hardLimitFactor * c.seconds);
  }
  if (c.verdict == Verdict::Ok) {
    EXPECT_LT(run.cpuSeconds, c.seconds);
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
                    RunCase{"ExitStatus139", JURY_FIXTURE_EXIT139_PATH, memoryLimit, Verdict::RuntimeError},
                    RunCase{"Spinning", JURY_FIXTURE_SPIN_PATH, memoryLimit, Verdict::TimeLimit},
                    RunCase{"Sleeping", JURY_FIXTURE_SLEEP_PATH, memoryLimit, Verdict::TimeLimit},
                    RunCase{"TooMuchMemory", JURY_FIXTURE_HOG_PATH, memoryLimit, Verdict::MemoryLimit},
                    RunCase{"MemoryWithoutLimit", JURY_FIXTURE_HOG_PATH, 0, Verdict::Ok},
                    RunCase{"TouchesTwoGigabytes", JURY_FIXTURE_TOUCHER_PATH, memoryLimit, Verdict::MemoryLimit, false, 2},
                    RunCase{"ReadsOutside", JURY_FIXTURE_READER_PATH, memoryLimit, Verdict::WrongAnswer, true},
                    RunCase{"WritesOutside", JURY_FIXTURE_WRITER_PATH, memoryLimit, Verdict::Ok, true},
                    RunCase{"SeesOtherProcesses", JURY_FIXTURE_SPY_PATH, memoryLimit, Verdict::WrongAnswer, true},
                    RunCase{"NoNetwork", JURY_FIXTURE_NETWORK_PATH, memoryLimit, Verdict::Ok, true},
                    RunCase{"OutputAsSymlink", JURY_FIXTURE_SYMLINK_PATH, memoryLimit, Verdict::PresentationError, true},
                    RunCase{"Fork", JURY_FIXTURE_FORK_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    RunCase{"LingeringChild", JURY_FIXTURE_LINGER_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    RunCase{"Thread", JURY_FIXTURE_THREAD_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    RunCase{"SecondExec", JURY_FIXTURE_EXEC_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    RunCase{"Socket", JURY_FIXTURE_SOCKET_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    RunCase{"MemoryFile", JURY_FIXTURE_MEMFD_PATH, memoryLimit, Verdict::SecurityViolation, true},
                    // A SIGSYS that no filter sent is the program's own crash.
                    RunCase{"SelfSentSigsys", JURY_FIXTURE_SIGSYS_PATH, memoryLimit, Verdict::RuntimeError, true},
                    RunCase{"SyscallUserDispatch", JURY_FIXTURE_DISPATCH_PATH, memoryLimit, Verdict::Ok, true},
                    RunCase{"StartDescriptorOutOfReach", JURY_FIXTURE_EXECFD_PATH, memoryLimit, Verdict::Ok, true},
                    RunCase{"MemoryOutsideItsAddressSpace", JURY_FIXTURE_HOARD_PATH, memoryLimit, Verdict::Ok, true, 2},
                    RunCase{"NamesNoFileOfTheJurys", JURY_FIXTURE_MOUNTS_PATH, memoryLimit, Verdict::Ok, true},
                    RunCase{"LimitsSetAndFixed", JURY_FIXTURE_LIMITS_PATH, memoryLimit, Verdict::Ok},
                    // The stack is the memory limit, whatever the judge's shell had.
                    RunCase{"DeepRecursion", JURY_FIXTURE_DEEP_PATH, memoryLimit, Verdict::Ok, false, 2},
                    RunCase{"PythonScript", PYTHON_SOLUTION_PATH, memoryLimit, Verdict::Ok, false, 2}),
    [](const testing::TestParamInfo<RunCase>& param) { return param.param.name; });

// Tests installed under /usr are out of every run's sight: the directories a run sees of
// /usr hold none of the jury's files, and a test set inside one of them is covered there.
class UsrTest : public testing::TestWithParam<const char*> {};

TEST_P(UsrTest, HidesTestsUnderIt) {
  std::string pattern = std::string(GetParam()) + "/dak-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "cannot make a directory in " << GetParam();
  const fs::path dir = pattern;
  std::ofstream(dir / "secret.ans") << "2\n";
  std::ofstream(dir / "001.dat") << (dir / "secret.ans").string() << "\n";
  std::ofstream(dir / "001.ans") << "2\n";
  fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const TestRun run = judgeTest(JURY_FIXTURE_READER_PATH, CHECKER_PATH, dir / "001.dat",
                                dir / "001.ans", JudgeLimits{timeLimit, memoryLimit});
  fs::remove_all(dir);
  EXPECT_EQ(verdictName(run.verdict), "WA") << run.reason;
}

INSTANTIATE_TEST_SUITE_P(Dirs, UsrTest,
                         testing::Values("/usr/local/share", "/usr/share", "/usr/src", "/usr/lib"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
                           return name;
                         });

// How the solution's own process ended, as exactly as the contest system sees it.
struct EndCase {
  const char* name;
  const char* program;
  bool exited;
  int exitCode;
  int signal;
  bool filtered = false;  // ended at a forbidden call, as init saw it
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class IsolatedEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(IsolatedEndTest, KeepsTheExactStatus) {
  const EndCase& c = GetParam();
  const JuryFiles jury(true);
  const TestRun run = judgeTest(c.program, CHECKER_PATH, jury.input, jury.answer,
                                JudgeLimits{timeLimit, memoryLimit});
  EXPECT_EQ(run.exited, c.exited);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.signal, c.signal);
  EXPECT_EQ(verdictName(run.verdict) == "SE", c.filtered) << run.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, IsolatedEndTest,
    testing::Values(EndCase{"Exit3", JURY_FIXTURE_FAILING_PATH, true, 3, 0},
                    EndCase{"Exit139IsNoSignal", JURY_FIXTURE_EXIT139_PATH, true, 139, 0},
                    EndCase{"Abort", JURY_FIXTURE_CRASH_PATH, false, 0, SIGABRT},
                    // Init stops it at its CPU limit, and says so.
                    EndCase{"CpuLimit", JURY_FIXTURE_SPIN_PATH, false, 0, SIGKILL},
                    // Init stops a forbidden call at once, and says so.
                    EndCase{"Filter", JURY_FIXTURE_FORK_PATH, false, 0, SIGKILL, true},
                    EndCase{"SigsysOfItsOwn", JURY_FIXTURE_SIGSYS_PATH, false, 0, SIGSYS}),
    [](const testing::TestParamInfo<EndCase>& param) { return param.param.name; });

TEST(IsolationTest, IsAvailableHere) {
  const auto why = dak::jury::isolationUnavailable();
  EXPECT_FALSE(why.has_value()) << *why;
}

TEST(IsolationTest, SleepingRunKeepsWhatItUsedWhenTheWallClockStopsIt) {
  const JuryFiles jury(false);
  const auto start = std::chrono::steady_clock::now();
  const TestRun run = judgeTest(JURY_FIXTURE_SLEEP_PATH, CHECKER_PATH, jury.input, jury.answer,
                                JudgeLimits{timeLimit, memoryLimit});
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(run.wallKilled);
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.signal, SIGKILL);  // init ended it at the limit, and reported
  EXPECT_LT(waited, dak::jury::solutionLimits(JudgeLimits{timeLimit, memoryLimit}).wallSeconds + 1.5);
}

// Runs made at once from many threads share the judge's memory while they start: each
// must run its own program on its own test and bring back its own output and status.
TEST(IsolationTest, RunsMadeAtOnceKeepTheirOwnProgramTestAndOutput) {
  const JuryFiles jury(false);
  // No memory limit: a sanitized build's own programs cannot start under one.
  const RunLimits limits = dak::jury::solutionLimits(JudgeLimits{timeLimit, 0});
  constexpr std::size_t threads = 8;
  constexpr std::size_t runsEach = 12;
  std::vector<std::string> failures(threads);
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t i = 0; i < runsEach && failures[t].empty(); ++i) {
        // Each run's program and expected output, by thread and turn.
        const std::size_t kind = (t + i) % 3;
        const char* program = kind == 0   ? DAK_KQ_PATH
                              : kind == 1 ? JURY_FIXTURE_WRONG_PATH
                                          : JURY_FIXTURE_FAILING_PATH;
        const SolutionRun run =
            dak::jury::runSolution(program, jury.input, limits, dak::jury::Isolation::Isolated);
        const std::string output = run.output.value_or("none");
        const bool right = kind == 0   ? run.result.succeeded() && output == "2\n"
                           : kind == 1 ? run.result.succeeded() && output == "999\n"
                                       : run.result.exited && run.result.exitCode == 3 &&
                                             !run.output.has_value();
        if (!right) {
          failures[t] = std::string(program) + " " + dak::jury::describeEnd(run.result) +
                        ", output " + output;
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

// What the judge refuses to run as a solution, before any run.
struct ProgramCase {
  const char* name;
  const char* content;
  fs::perms perms;
  const char* why;  // the start of the reason; empty: runnable
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class RunnableTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(RunnableTest, TellsWhy) {
  const ProgramCase& c = GetParam();
  const ScratchDir dir;
  const fs::path program = dir.path() / "program";
  dir.write("program", c.content);
  fs::permissions(program, c.perms);
  const auto why = dak::jury::unrunnable(program.string());
  if (std::string(c.why).empty()) {
    EXPECT_FALSE(why.has_value()) << *why;
  } else {
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(why->substr(0, std::string(c.why).size()), c.why);
  }
}

constexpr auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(
    Programs, RunnableTest,
    testing::Values(ProgramCase{"ShellScript", "#!/bin/sh\necho 2 > dak.out\n", executable, ""},
                    ProgramCase{"PythonScript", "#!/usr/bin/python3\n", executable, ""},
                    ProgramCase{"OwnersOnly", "#!/bin/sh\n", fs::perms::owner_all, ""},
                    ProgramCase{"EnvScript", "#! /usr/bin/env python3\n", executable,
                                "a script started through env, which would have to start its "
                                "interpreter as a second program: name the interpreter itself"},
                    ProgramCase{"InterpreterOutsideUsr", "#!/tmp/interpreter\n", executable,
                                "a script whose interpreter is not in the system directories a run sees"},
                    ProgramCase{"InterpreterInUsrLocal", "#!/usr/local/bin/python3\n", executable,
                                "a script whose interpreter is not in the system directories a run sees"},
                    ProgramCase{"MissingInterpreter", "#!/usr/bin/no-such-interpreter\n", executable,
                                "a script whose interpreter is not in the system directories a run sees"},
                    ProgramCase{"Text", "2\n", executable, "not a compiled program nor a #! script"},
                    ProgramCase{"NotExecutable", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write,
                                "not executable"}),
    [](const testing::TestParamInfo<ProgramCase>& param) { return param.param.name; });

TEST(RunnableTest, RefusesADirectoryAndAMissingFile) {
  const ScratchDir dir;
  EXPECT_EQ(dak::jury::unrunnable(dir.path().string()).value_or(""),
            "not a regular file: " + dir.path().string());
  EXPECT_EQ(dak::jury::unrunnable((dir.path() / "none").string()).value_or("").substr(0, 15),
            "not a program: ");
}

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
