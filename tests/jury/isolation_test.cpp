// What an isolated run shares with the judge that made it: nothing. Each test makes its
// judge in a child process of its own (its own session, keyring, memory or signal state),
// so that what a run could reach, had the isolation failed, is that child and no more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/keyctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "judging.h"
#include "program_run.h"
#include "run_users.h"
#include "solution_run.h"

namespace {

using dak::jury::JudgeLimits;
using dak::jury::SolutionRun;
using dak::testing::ScratchDir;

constexpr const char* sample = "3 10 10\n4 3\n0 3\n9 0\n";
constexpr long long memoryLimit = 256LL << 20;

// Runs `body` in a child process and returns what it said went wrong (empty: nothing).
std::string inChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string failure;
    try {
      failure = body();
    } catch (const std::exception& error) {
      failure = std::string("threw: ") + error.what();
    }
    (void)!write(pipeEnds[1], failure.data(), failure.size());
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (the judging process ended abnormally)";
  return said;
}

SolutionRun isolatedRun(const std::string& program, const std::string& input, long long memory = memoryLimit) {
  const ScratchDir dir;
  dir.write("001.dat", input);
  return dak::jury::runSolution(program, dir.path() / "001.dat",
                                dak::jury::solutionLimits(JudgeLimits{1, memory}),
                                dak::jury::Isolation::Isolated);
}

std::string answered(const SolutionRun& run) {
  return dak::jury::describeEnd(run.result) + ", output " + run.output.value_or("none");
}

std::string firstLine(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "r")) {
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) text.push_back(static_cast<char>(c));
    std::fclose(in);
  }
  return text;
}

// A process beside the judge, in its process group and session, that counts the signals
// it is sent.
volatile sig_atomic_t signalsSeen = 0;

TEST(IsolationTest, ARunReachesNeitherTheJudgesGroupNorItsSessionsPriority) {
  const std::string failure = inChild([] {
    if (setsid() < 0) return std::string("no session of its own");
    int ready[2];
    if (pipe(ready) != 0) return std::string("no pipe");
    const pid_t companion = fork();
    if (companion == 0) {
      struct sigaction count {};
      count.sa_handler = [](int) { signalsSeen = signalsSeen + 1; };
      sigaction(SIGURG, &count, nullptr);
      close(ready[0]);
      close(ready[1]);  // set up: the judge goes on
      for (;;) {
        pause();
        if (signalsSeen > 0) _exit(1);
      }
    }
    close(ready[1]);
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    // It goes however the judging ends.
    struct Reaped {
      pid_t pid;
      ~Reaped() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    } companionGoes{companion};
    const std::string priority = firstLine("/proc/self/autogroup");
    std::string said;
    for (const char* program : {JURY_FIXTURE_GROUPSIGNAL_PATH, JURY_FIXTURE_AUTOGROUP_PATH}) {
      const SolutionRun run = isolatedRun(program, sample);
      if (!run.result.succeeded() || run.output != "2\n") said += std::string(program) + " " + answered(run) + "; ";
    }
    usleep(100000);  // for a signal on its way
    int status = 0;
    if (waitpid(companion, &status, WNOHANG) != 0) said += "the process beside the judge was signalled; ";
    if (firstLine("/proc/self/autogroup") != priority) {
      said += "the judge's session changed priority: " + firstLine("/proc/self/autogroup");
    }
    return said;
  });
  EXPECT_EQ(failure, "");
}

TEST(IsolationTest, ARunSeesNoKeyOfTheJudgesAndLeavesNone) {
  const std::string failure = inChild([] {
    // The judge's own session keyring, with a secret in it.
    if (syscall(SYS_keyctl, KEYCTL_JOIN_SESSION_KEYRING, "dak-judge-session") < 0) return std::string("no keyring");
    const char secret[] = "2";
    if (syscall(SYS_add_key, "user", "dak-judge-secret", secret, 1, KEY_SPEC_SESSION_KEYRING) < 0) {
      return std::string("cannot add a key: ") + std::strerror(errno);
    }
    std::string said;
    for (int turn = 0; turn < 2; ++turn) {
      const SolutionRun run = isolatedRun(JURY_FIXTURE_KEYS_PATH, sample);
      if (run.output != "2\n") said += "run " + std::to_string(turn) + " reached a keyring: " + answered(run) + "; ";
    }
    return said;
  });
  EXPECT_EQ(failure, "");
}

// The judge holds 400 MiB: a trivial run's peak memory is its own all the same.
TEST(IsolationTest, ARunsPeakMemoryIsItsOwn) {
  const std::string failure = inChild([] {
    const long long before = isolatedRun("/usr/bin/true", sample, 0).result.peakResidentBytes;
    std::vector<char> held(400u << 20);
    for (std::size_t i = 0; i < held.size(); i += 4096) held[i] = 1;
    const SolutionRun run = isolatedRun("/usr/bin/true", sample, 0);
    const long long after = run.result.peakResidentBytes;
    std::string said;
    if (!run.result.succeeded()) said += answered(run);
    if (after - before > (1LL << 20) || after > (8LL << 20)) {
      said += "peak " + std::to_string(after) + " bytes with the judge holding 400 MiB, " +
              std::to_string(before) + " without";
    }
    volatile char keep = held[12345];
    (void)keep;
    return said;
  });
  EXPECT_EQ(failure, "");
}

// A judge started from a shell that ignores SIGCHLD and blocks SIGXCPU and SIGABRT judges
// as any other: the run's signal state is its own.
TEST(IsolationTest, TheJudgesSignalStateDoesNotReachTheRun) {
  const std::string failure = inChild([] {
    signal(SIGCHLD, SIG_IGN);
    signal(SIGXCPU, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGXCPU);
    sigaddset(&blocked, SIGABRT);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::string said;
    const SolutionRun crash = isolatedRun(JURY_FIXTURE_CRASH_PATH, sample);
    if (crash.result.exited || crash.result.signal != SIGABRT) said += "abort: " + answered(crash) + "; ";
    const SolutionRun spin = isolatedRun(JURY_FIXTURE_SPIN_PATH, sample);
    if (spin.result.exited || !spin.result.cpuKilled || spin.result.cpuSeconds < 1.5) {
      said += "spin: " + answered(spin) + ", " + std::to_string(spin.result.cpuSeconds) + " s";
    }
    return said;
  });
  EXPECT_EQ(failure, "");
}

// Init's own command line, for whoever runs it by hand: --help and --version as every
// tool's, and without the report's descriptor one line and exit status 2.
TEST(RunInitTest, AnswersHelpAndVersionAndRefusesToRunWithoutAReport) {
  const ScratchDir dir;
  const auto version = dak::testing::runProgram(DAK_RUN_INIT_PATH, {"--version"}, dir.path());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "dak_run_init (dak) " DAK_VERSION "\n");
  const auto help = dak::testing::runProgram(DAK_RUN_INIT_PATH, {"--help"}, dir.path());
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_TRUE(help.out.starts_with("usage: dak_run_init --input FILE --program FILE")) << help.out;
  const auto refused = dak::testing::runProgram(DAK_RUN_INIT_PATH, {"--input", "x", "--program", "y"}, dir.path());
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "dak_run_init: no report descriptor 3 (see --help)\n");
}

// Two judges at once, as root, never run as the same user.
TEST(RunUserTest, TwoProcessesNeverHoldTheSameUser) {
  if (geteuid() != 0) GTEST_SKIP() << "run users are root's";
  const dak::jury::RunUser mine;
  int ids[2];
  ASSERT_EQ(pipe(ids), 0);
  const pid_t other = fork();
  if (other == 0) {
    const dak::jury::RunUser theirs;
    const uid_t id = theirs.id();
    (void)!write(ids[1], &id, sizeof id);
    _exit(0);
  }
  uid_t theirs = 0;
  ASSERT_EQ(read(ids[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
  waitpid(other, nullptr, 0);
  EXPECT_NE(theirs, mine.id());
}

}  // namespace
