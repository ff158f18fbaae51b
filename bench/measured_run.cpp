/*
 * Forks a child that redirects its streams, changes directory and execs the program, while the
 * parent waits and turns the wait status and resource usage into a Measurement. A failed fork or
 * wait throws, but a failure in the child shows only as exit status 127.
 */
#include "measured_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace dak::bench {

Measurement runMeasured(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& workDir, unsigned timeoutSeconds) {
  // Everything the child needs is prepared before the fork: between fork and exec it only
  // makes system calls.
  const std::filesystem::path side = workDir.parent_path();
  const std::string outFile = (side / "stdout").string();
  const std::string errFile = (side / "stderr").string();
  const std::string dir = workDir.string();
  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // These pointers borrow the strings in argvText, which must therefore not change or go away
  // before execv.
  std::vector<char*> argv;
  for (auto& arg : argvText) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    // The output files are opened before chdir, so relative paths to them still resolve from the
    // caller's directory; a relative `program` resolves from `workDir`.
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || chdir(dir.c_str()) != 0) {
      // _exit skips the parent's exit handlers and copied stdio buffers, which would otherwise be
      // flushed twice.
      _exit(127);
    }
    // A pending alarm outlives exec, so the limit needs nothing from the parent.
    alarm(timeoutSeconds);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // A signal handled in the parent can interrupt the wait, so EINTR only repeats it.
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("wait4 failed");
    }
  }
  const auto stop = std::chrono::steady_clock::now();

  Measurement measurement;
  measurement.wallSeconds = std::chrono::duration<double>(stop - start).count();
  measurement.peakRssKiB = usage.ru_maxrss;  // Linux reports it in KiB
  if (WIFEXITED(status)) {
    measurement.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A run that hit the time limit lands here with SIGALRM, and exitStatus stays -1.
    measurement.signal = WTERMSIG(status);
  }
  return measurement;
}

}  // namespace dak::bench
