#include "solution_start.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/close_range.h>
#include <linux/keyctl.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "init_failure.h"
#include "run_filter_table.h"
#include "run_limits.h"
#include "run_protocol.h"
#include "start_steps.h"

namespace dak::jury::run {
namespace {

// What the solution's process tells init through the start pipe: the filter's listener,
// or the step that failed.
struct StartMessage {
  int listener;  // -1 when a step failed
  int step;
  int error;
};

void send(int fd, const StartMessage& message) {
  while (write(fd, &message, sizeof message) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void fail(int fd, int step) {
  send(fd, {-1, step, errno});
  _exit(127);
}

// What the program is started as: the program itself, or for a "#!" script its
// interpreter with the optional argument and the script's path, as the kernel would.
struct Command {
  std::string target;
  std::vector<std::string> args;
};

Command commandOf(const std::string& name) {
  Command command{programPath, {name}};
  const int fd = open(programPath, O_RDONLY | O_CLOEXEC);
  char start[256] = {};
  const ssize_t got = fd < 0 ? 0 : read(fd, start, sizeof start - 1);
  if (fd >= 0) close(fd);
  const auto script = scriptLine(std::string_view(start, got > 0 ? static_cast<std::size_t>(got) : 0));
  if (!script) return command;
  command.target = script->interpreter;
  command.args = {script->interpreter};
  if (!script->argument.empty()) command.args.push_back(script->argument);
  command.args.push_back(programPath);
  return command;
}

// The environment of every run: the system's programs, its directory as its home (without
// one, interpreters look their user up through the network), and no leak check, whose
// tracer would need the calls the filter forbids.
const char* const environment[] = {"PATH=/usr/bin:/bin", "HOME=/box", "ASAN_OPTIONS=detect_leaks=0", nullptr};

// Everything the solution's process needs, made before it starts.
struct SolutionPlan {
  const InitOptions& options;
  int errorFd;
  int startFd;
  int nullFd;
  const char* target;  // the program or its interpreter
  char* const* argv;
  const std::vector<ResourceLimit>& limits;
  const sock_fprog& filter;
};

[[noreturn]] void runSolution(const SolutionPlan& plan) {
  const int startFd = plan.startFd;
  if (!resetSignals()) fail(startFd, ResetSignals);
  if (setsid() < 0) fail(startFd, NewSession);
  if (dup2(plan.nullFd, 0) < 0 || dup2(plan.nullFd, 1) < 0 || dup2(plan.errorFd, 2) < 0) fail(startFd, Streams);
  // Nothing of init's reaches the program: all it holds closes at the exec.
  if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) fail(startFd, CloseDescriptors);
  if (chdir(boxDir) != 0) fail(startFd, ChangeDir);

  if (plan.options.user) {
    const uid_t user = *plan.options.user;
    if (setgroups(0, nullptr) != 0) fail(startFd, DropGroups);
    if (setresgid(user, user, user) != 0) fail(startFd, DropGroup);
    if (setresuid(user, user, user) != 0) fail(startFd, DropUser);
  } else {
    // Its only user is the judge's own, mapped to 0 here: it keeps the user and loses every
    // capability, for good (an exec as root gets none back from an empty bounding set).
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) (void)prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    if (syscall(SYS_capset, &header, none) != 0) fail(startFd, DropCapabilities);
  }
  // A keyring of its own, empty, instead of the judge's login session's; a kernel without
  // keyrings has none to share.
  if (syscall(SYS_keyctl, KEYCTL_JOIN_SESSION_KEYRING, nullptr) < 0 && errno != ENOSYS) fail(startFd, JoinKeyring);
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) fail(startFd, NoNewPrivileges);

  const int target = open(plan.target, O_PATH | O_CLOEXEC);
  if (target < 0 || (target != execFd && (dup3(target, execFd, O_CLOEXEC) != execFd || close(target) != 0))) {
    fail(startFd, OpenProgram);
  }

  const long listener = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &plan.filter);
  if (listener < 0) fail(startFd, LoadFilter);
  if (const int step = applyLimits(plan.limits); step != Started) fail(startFd, step);
  send(startFd, {static_cast<int>(listener), Started, 0});
  syscall(SYS_execveat, execFd, "", plan.argv, environment, AT_EMPTY_PATH);
  fail(startFd, Exec);
}

}  // namespace

StartedSolution startSolution(const InitOptions& options, int errorFd) {
  // The number the program is started from must be free, in the table the process shares.
  if (fcntl(execFd, F_GETFD) >= 0) throw InitFailure("init holds the descriptor the program is started from");
  const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nullFd < 0) throw systemFailure("open /dev/null");
  int start[2];
  if (pipe2(start, O_CLOEXEC) != 0) throw systemFailure("make the pipe that tells a started program");
  Command command = commandOf(options.programName);
  std::vector<char*> argv;
  for (std::string& arg : command.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::vector<ResourceLimit> limits = isolatedLimits(options.limits, openFiles);
  const sock_fprog filter{static_cast<unsigned short>(std::size(filterProgram)),
                          const_cast<sock_filter*>(filterProgram)};

  // It shares init's descriptor table until its exec, which gives the program a copy of its
  // own without the close-on-exec ones: so the filter's listener stays with init. Init waits
  // until the program has started or the process has failed.
  StartedSolution started;
  const long pid = syscall(SYS_clone, CLONE_FILES | CLONE_VFORK | CLONE_PIDFD | SIGCHLD, nullptr,
                           &started.pidFd, nullptr, 0);
  if (pid < 0) throw systemFailure("start the solution's process (clone)");
  if (pid == 0) runSolution({options, errorFd, start[1], nullFd, command.target.c_str(), argv.data(), limits, filter});
  started.pid = static_cast<int>(pid);

  close(start[1]);
  StartMessage message{-1, Exec, 0};
  StartMessage failure{};
  bool failed = false;
  for (;;) {
    StartMessage got{};
    const ssize_t n = read(start[0], &got, sizeof got);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof got)) break;
    if (got.listener >= 0) {
      message = got;
    } else {
      failure = got;
      failed = true;
    }
  }
  close(start[0]);
  // What the process left in the shared table for the program is init's to close now.
  (void)dup2(nullFd, 0);
  (void)dup2(nullFd, 1);
  (void)dup2(nullFd, 2);
  close(nullFd);
  close(execFd);
  if (failed) {
    if (message.listener >= 0) close(message.listener);
    throw InitFailure(std::string(stepName(failure.step)) + " in the solution's process: " +
                      std::strerror(failure.error));
  }
  if (message.listener < 0) throw InitFailure("the solution's process ended before its program started");
  started.listener = message.listener;
  return started;
}

}  // namespace dak::jury::run
