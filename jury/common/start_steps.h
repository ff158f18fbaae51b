// The steps of starting a program under the jury's runners, each named in the error when
// it fails, and the limits every run gets, set in the child between fork and exec.
#pragma once

#include <sys/resource.h>

#include <cmath>

#include "sandbox.h"

namespace dak::jury {

enum Step : int {
  Started = 0,
  // A plain child process's own steps.
  OpenStdin,
  OpenStdout,
  OpenStderr,
  ChangeDir,
  // An isolated run's init.
  UserMaps,
  JoinNetwork,
  PrivateMounts,
  RootMount,
  RootEnter,
  MakeDirs,
  SystemLinks,
  BindUsr,
  BindDevices,
  BoxMount,
  BindInput,
  CopyInput,
  HideTests,
  BindProgram,
  MountProc,
  PivotRoot,
  RootReadOnly,
  ExecPipe,
  StartSolution,
  // In the solution's own process, before its program starts.
  OpenNull,
  Streams,
  EnterBox,
  LimitCore,
  LimitCpu,
  LimitMemory,
  LimitFiles,
  DropGroups,
  DropGroup,
  DropUser,
  DropCapabilities,
  NoNewPrivileges,
  LoadFilter,
  Exec,
};

inline const char* stepName(int step) {
  switch (step) {
    case OpenStdin: return "cannot open its standard input";
    case OpenStdout: return "cannot open its standard output";
    case OpenStderr: return "cannot open its standard error";
    case ChangeDir: return "cannot enter its directory";
    case UserMaps: return "cannot map the run's user namespace";
    case JoinNetwork: return "cannot join the runs' empty network namespace";
    case PrivateMounts: return "cannot make the run's mounts private";
    case RootMount: return "cannot mount a tmpfs as the run's root";
    case RootEnter: return "cannot enter the run's root";
    case MakeDirs: return "cannot make the directories of the run's root";
    case SystemLinks: return "cannot make the /bin and /lib links of the run's root";
    case BindUsr: return "cannot bind /usr read-only into the run's root";
    case BindDevices: return "cannot bind /dev/null, /dev/zero and /dev/urandom into the run's root";
    case BoxMount: return "cannot mount the run's directory /box";
    case BindInput: return "cannot bind the test read-only into /box";
    case CopyInput: return "cannot copy the test into /box";
    case HideTests: return "cannot hide the tests' directory under /usr";
    case BindProgram: return "cannot bind the program read-only into the run's root";
    case MountProc: return "cannot mount /proc in the run's root";
    case PivotRoot: return "cannot make the run's root its root (pivot_root)";
    case RootReadOnly: return "cannot make the run's root read-only";
    case ExecPipe: return "cannot make the pipe that tells a started program";
    case StartSolution: return "cannot fork the solution inside the run";
    case OpenNull: return "cannot open /dev/null as its standard input and output";
    case Streams: return "cannot set up its standard streams (dup2)";
    case EnterBox: return "cannot enter /box";
    case LimitCore: return "cannot turn off its core dumps (RLIMIT_CORE)";
    case LimitCpu: return "cannot set its CPU-time limit (RLIMIT_CPU)";
    case LimitMemory: return "cannot set its address-space limit (RLIMIT_AS)";
    case LimitFiles: return "cannot set its file-size limit (RLIMIT_FSIZE)";
    case DropGroups: return "cannot drop its supplementary groups (setgroups)";
    case DropGroup: return "cannot change to the run's group (setresgid)";
    case DropUser: return "cannot change to the run's user (setresuid)";
    case DropCapabilities: return "cannot drop its capabilities";
    case NoNewPrivileges: return "cannot set no-new-privileges";
    case LoadFilter: return "cannot load the system-call filter";
    case Exec: return "cannot start it";
    default: return "cannot set up the run";
  }
}

// Sets the run's limits with system calls only; Started when all are set, otherwise the
// step that failed (errno tells why).
inline int applyLimits(const RunLimits& limits) {
  const auto set = [](int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return setrlimit(resource, &limit) == 0;
  };
  if (!set(RLIMIT_CORE, 0, 0)) return LimitCore;
  if (limits.cpuSeconds > 0) {
    // Whole seconds, rounded up: the soft limit stops the program with SIGXCPU, the hard
    // one a second later with SIGKILL should it catch the first.
    const auto seconds = static_cast<rlim_t>(std::ceil(limits.cpuSeconds));
    if (!set(RLIMIT_CPU, seconds, seconds + 1)) return LimitCpu;
  }
  if (limits.memoryBytes > 0) {
    const auto bytes = static_cast<rlim_t>(limits.memoryBytes);
    if (!set(RLIMIT_AS, bytes, bytes)) return LimitMemory;
  }
  if (limits.fileBytes > 0) {
    const auto bytes = static_cast<rlim_t>(limits.fileBytes);
    if (!set(RLIMIT_FSIZE, bytes, bytes)) return LimitFiles;
  }
  return Started;
}

// The user and system time of a reaped run.
inline double cpuSecondsOf(const rusage& usage) {
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace dak::jury
