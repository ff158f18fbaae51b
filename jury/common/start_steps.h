// The steps of starting a program, a plain child process or an isolated run's solution,
// each named in the error when it fails, and the limits and signal state set in the child
// between fork and exec.
#pragma once

#include <sys/resource.h>

#include <csignal>

#include <cmath>
#include <vector>

#include "run_limits.h"
#include "sandbox.h"

namespace dak::jury {

enum Step : int {
  Started = 0,
  // Every started program's.
  ResetSignals,
  NewSession,
  Streams,
  CloseDescriptors,
  ChangeDir,
  LimitStep,
  Exec,
  // A plain child process's own.
  OpenStdin,
  OpenStdout,
  OpenStderr,
  // An isolated run's solution's own, in its init's run.
  DropGroups,
  DropGroup,
  DropUser,
  DropCapabilities,
  JoinKeyring,
  NoNewPrivileges,
  OpenProgram,
  LoadFilter,
};

inline const char* stepName(int step) {
  switch (step) {
    case OpenStdin: return "cannot open its standard input";
    case OpenStdout: return "cannot open its standard output";
    case OpenStderr: return "cannot open its standard error";
    case ChangeDir: return "cannot enter its directory";
    case Streams: return "cannot set up its standard streams (dup2)";
    case CloseDescriptors: return "cannot close the descriptors it must not inherit (close_range)";
    case ResetSignals: return "cannot reset its signal dispositions and mask";
    case NewSession: return "cannot give it a session of its own (setsid)";
    case LimitStep: return "cannot set its resource limits (setrlimit)";
    case Exec: return "cannot start it";
    case DropGroups: return "cannot drop its supplementary groups (setgroups)";
    case DropGroup: return "cannot change to the run's group (setresgid)";
    case DropUser: return "cannot change to the run's user (setresuid)";
    case DropCapabilities: return "cannot drop its capabilities";
    case JoinKeyring: return "cannot give it a fresh session keyring";
    case NoNewPrivileges: return "cannot set no-new-privileges";
    case OpenProgram: return "cannot open the program or its interpreter";
    case LoadFilter: return "cannot load the system-call filter";
    default: return "cannot set up the run";
  }
}

// Sets limits made before the fork, with system calls only; Started when all are set,
// otherwise the step that failed (errno tells why).
inline int applyLimits(const std::vector<ResourceLimit>& limits) {
  for (const ResourceLimit& limit : limits) {
    const rlimit value{limit.soft, limit.hard};
    if (setrlimit(limit.resource, &value) != 0) return LimitStep;
  }
  return Started;
}

// Every signal back to its default action and none blocked, whatever the starter had set:
// an ignored SIGCHLD or a blocked SIGXCPU would change what a run reports. Async-signal-safe.
inline bool resetSignals() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    // Numbers that are no signal here, and those glibc keeps for itself, are left alone.
    (void)sigaction(signal, &defaults, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  return sigprocmask(SIG_SETMASK, &none, nullptr) == 0;
}

// The user and system time of a reaped run.
inline double cpuSecondsOf(const rusage& usage) {
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace dak::jury
