#include "sandbox.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "start_steps.h"

namespace dak::jury {
namespace {

using Clock = std::chrono::steady_clock;

// What the child reports through the pipe when it cannot start the program.
struct StartFailure {
  int step;  // which of the steps failed
  int error;
};

[[noreturn]] void reportFailure(int reportFd, int step) {
  const StartFailure failure{step, errno};
  (void)!write(reportFd, &failure, sizeof failure);
  _exit(127);
}

// Between fork and exec only async-signal-safe calls: everything is prepared beforehand.
[[noreturn]] void startChild(const char* program, char* const* argv, const char* workDir,
                             const char* in, const char* out, const char* err,
                             const std::vector<ResourceLimit>& limits, int reportFd) {
  const auto fail = [reportFd](int step) { reportFailure(reportFd, step); };
  if (!resetSignals()) fail(ResetSignals);
  // A session and process group of its own: the parent stops all it starts, and it
  // reaches nothing of the parent's.
  if (setsid() < 0) fail(NewSession);
  const int inFd = open(in, O_RDONLY | O_CLOEXEC);
  if (inFd < 0) fail(OpenStdin);
  const int outFd = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outFd < 0) fail(OpenStdout);
  const int errFd = open(err, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (errFd < 0) fail(OpenStderr);
  if (dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) fail(Streams);
  // Descriptors that other threads of the parent opened must not reach the program.
  if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) fail(CloseDescriptors);
  if (chdir(workDir) != 0) fail(ChangeDir);

  if (const int step = applyLimits(limits); step != Started) fail(step);
  execv(program, argv);
  reportFailure(reportFd, Exec);
}

}  // namespace

RunResult runLimited(const RunRequest& request) {
  // The child changes directory before exec: a relative name must not change meaning.
  const std::string program = std::filesystem::absolute(request.program).string();
  std::vector<std::string> argvText{request.program};
  argvText.insert(argvText.end(), request.args.begin(), request.args.end());
  std::vector<char*> argv;
  for (std::string& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const std::string workDir = request.workDir.string();
  const std::string in = request.stdinPath.string();
  const std::string out = request.stdoutPath.string();
  const std::string err = request.stderrPath.string();
  const std::vector<ResourceLimit> limits = plainLimits(request.limits);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    throw std::runtime_error(std::string("cannot fork: ") + std::strerror(error));
  }
  if (child == 0) {
    close(report[0]);
    startChild(program.c_str(), argv.data(), workDir.c_str(), in.c_str(), out.c_str(),
               err.c_str(), limits, report[1]);
  }
  close(report[1]);

  StartFailure failure{};
  ssize_t got = 0;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  RunResult result;
  int status = 0;
  rusage usage{};
  // The pipe closed at exec; from here the parent waits until the child ends, watching the
  // clock when the run has a wall-clock limit. Without one it blocks, so that the wall time
  // ends the moment the child is reaped, not at the next look.
  const auto cannotWait = [] {
    return std::runtime_error(std::string("cannot wait for a run: ") + std::strerror(errno));
  };
  if (request.limits.wallSeconds <= 0) {
    while (wait4(child, &status, 0, &usage) < 0) {
      if (errno != EINTR) throw cannotWait();
    }
  } else {
    for (;;) {
      const pid_t done = wait4(child, &status, WNOHANG, &usage);
      if (done == child) break;
      if (done < 0 && errno != EINTR) throw cannotWait();
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (elapsed > request.limits.wallSeconds && !result.wallKilled) {
        kill(-child, SIGKILL);
        result.wallKilled = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  const auto reaped = Clock::now();
  kill(-child, SIGKILL);  // whatever the program left running in its group
  result.wallSeconds = std::chrono::duration<double>(reaped - start).count();

  if (got == static_cast<ssize_t>(sizeof failure)) {
    throw std::runtime_error(request.program + ": " + stepName(failure.step) + ": " +
                             std::strerror(failure.error));
  }
  result.exited = WIFEXITED(status);
  result.exitCode = result.exited ? WEXITSTATUS(status) : 0;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.cpuSeconds = cpuSecondsOf(usage);
  result.peakResidentBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
  return result;
}

std::string describeEnd(const RunResult& result) {
  if (result.wallKilled) return "was stopped at the wall-clock limit";
  if (result.cpuKilled) return "was stopped at its CPU-time limit";
  const std::string signal = std::to_string(result.signal) + " (SIG" +
                             (sigabbrev_np(result.signal) ? sigabbrev_np(result.signal) : "?") + ")";
  if (result.filtered()) {
    return "was ended at a forbidden system call (" + result.forbiddenCall + ")";
  }
  if (!result.exited) return "was ended by signal " + signal;
  return "exited with status " + std::to_string(result.exitCode);
}

}  // namespace dak::jury
