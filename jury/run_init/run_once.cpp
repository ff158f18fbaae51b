#include "run_once.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "init_failure.h"
#include "run_protocol.h"
#include "run_root.h"
#include "run_watch.h"
#include "solution_start.h"
#include "whole_copy.h"

namespace dak::jury::run {
namespace {

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw systemFailure("write to the judge");
    done += static_cast<std::size_t>(put);
  }
}

int openFile(const std::string& path, const char* what) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw systemFailure(std::string("open the ") + what + " " + path);
  return fd;
}

// The output file, when the run left it as a regular file: never what a link points to,
// nor a pipe to hang on.
bool copyOutput(const std::string& name) {
  const int output = open((std::string(boxDir) + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (output < 0) return false;
  struct stat status {};
  const bool regular = fstat(output, &status) == 0 && S_ISREG(status.st_mode);
  if (regular) copyWhole(outputCopyFd, output, status.st_size, "copy the run's output to the judge");
  close(output);
  return regular;
}

}  // namespace

InitReport runOnce(const InitOptions& options, bool inSkeleton) {
  // Only as pid 1 does ending "every other process" mean the run's own.
  if (getpid() != 1) throw InitFailure("init must be pid 1 of a new pid namespace (start it under unshare --fork --pid)");
  // It goes with the judge, and no process of the run may look into it.
  (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
  (void)prctl(PR_SET_DUMPABLE, 0);
  // A session of its own, so that nothing started from here is in the judge's.
  (void)setsid();

  // The test and the program, handed over by the server or named.
  const int input = options.input.empty() ? inputFd : openFile(options.input, "test");
  const int program = options.program.empty() ? programFd : openFile(options.program, "program");
  if (options.joinNetwork) {
    if (setns(networkFd, CLONE_NEWNET) != 0) throw systemFailure("join the runs' empty network namespace");
    close(networkFd);
  }
  if (inSkeleton) {
    finishRoot(options, input, program);
  } else {
    buildSkeleton(options.root);
    finishRoot(options, input, program);
    enterRoot();
  }
  close(input);
  close(program);

  int error[2];
  if (pipe2(error, O_CLOEXEC) != 0) throw systemFailure("make the pipe of the run's standard error");
  const StartedSolution solution = startSolution(options, error[1]);
  close(error[1]);
  WatchedEnd end = watchSolution(solution, error[0], options.limits.cpuSeconds, options.limits.wallSeconds,
                                 options.errorBytes);
  end.report.outputLeft = copyOutput(options.outputName);
  writeAll(errorCopyFd, end.errorOutput);
  return end.report;
}


int reportRun(const InitOptions* options, const std::string& refusal, bool inSkeleton) {
  InitReport report;
  try {
    if (options == nullptr) throw InitFailure(refusal);
    report = runOnce(*options, inSkeleton);
  } catch (const std::exception& failure) {
    report = InitReport{};
    report.failure = failure.what();
    std::fprintf(stderr, "dak_run_init: %s\n", failure.what());
  }
  try {
    writeAll(reportFd, formatReport(report));
  } catch (const InitFailure&) {
    return 1;
  }
  return report.failure.empty() ? 0 : 1;
}

}  // namespace dak::jury::run
