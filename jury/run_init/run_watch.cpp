/*
 * Watches one started solution from a single poll loop, then reaps it and gathers the result in a
 * WatchedEnd. The loop ends when pidFd reports the exit or when a time limit has passed and
 * SIGKILL was sent; a forbidden call only sends the kill, and the exit is then seen through pidFd.
 * Both ways out lead to the same tail. There the solution must be waited for by pid before the
 * general wait, which would otherwise swallow its status and usage.
 */
#include "run_watch.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include "init_failure.h"
#include "run_filter_table.h"

namespace dak::jury::run {
namespace {

long long monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The architecture comes first because call numbers mean different calls on different ones.
std::string callName(const seccomp_data& call) {
#if defined(__x86_64__)
  if (call.arch != AUDIT_ARCH_X86_64) return "a call of another architecture";
#endif
  for (const CallName& known : forbiddenCalls) {
    if (known.number == call.nr) return known.name;
  }
  return "call " + std::to_string(call.nr);
}

// Keeps the first `limit` bytes of what the pipe holds now; false at its end.
bool drain(int fd, std::string& kept, long long limit) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN means empty for now with a writer still there; zero is the end of the pipe.
    if (got <= 0) return got < 0 && errno == EAGAIN;
    // Bytes past the limit are still read, then dropped, so a full pipe never blocks the writer.
    // With limit 65536 and 65000 kept, a read of 4096 adds 536.
    const auto room = static_cast<std::size_t>(std::max<long long>(0, limit - static_cast<long long>(kept.size())));
    kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
}

}  // namespace

WatchedEnd watchSolution(const StartedSolution& solution, int errorRead, double cpuSeconds,
                         double wallSeconds, long long errorBytes) {
  WatchedEnd end;
  InitReport& report = end.report;
  if (fcntl(errorRead, F_SETFL, O_NONBLOCK) != 0) throw systemFailure("watch the run's standard error");
  // The cap of 1e9 seconds keeps the nanoseconds, 1e18, within a long long.
  const long long deadline =
      wallSeconds > 0 ? monotonicNanos() + static_cast<long long>(std::min(wallSeconds, 1e9) * 1e9) : 0;
  // Its CPU time is read from its clock whenever it could have used up what was left: a
  // process of one thread uses no more CPU time than real time passes.
  const long long cpuLimit = cpuSeconds > 0 ? static_cast<long long>(std::min(cpuSeconds, 1e9) * 1e9) : 0;
  clockid_t cpuClock{};
  const bool watchCpu = cpuLimit > 0 && clock_getcpuclockid(solution.pid, &cpuClock) == 0;
  pollfd watched[3] = {{solution.pidFd, POLLIN, 0}, {solution.listener, POLLIN, 0}, {errorRead, POLLIN, 0}};
  for (;;) {
    int timeout = -1;
    if (deadline > 0) {
      const long long left = deadline - monotonicNanos();
      if (left <= 0) {
        kill(solution.pid, SIGKILL);
        report.wallKilled = true;
        break;
      }
      // Rounded up, so 1500000 ns gives 2 ms; rounding down would make the last fraction a busy
      // loop of zero timeouts.
      timeout = static_cast<int>(std::min<long long>((left + 999999) / 1000000, INT_MAX));
    }
    timespec used{};
    if (watchCpu && clock_gettime(cpuClock, &used) == 0) {
      const long long left = cpuLimit - (static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
      if (left <= 0) {
        kill(solution.pid, SIGKILL);
        report.cpuKilled = true;
        break;
      }
      const int cpuTimeout = static_cast<int>(std::min<long long>((left + 999999) / 1000000, INT_MAX));
      // A timeout of -1 means no wall limit, so it must not enter the minimum.
      timeout = timeout < 0 ? cpuTimeout : std::min(timeout, cpuTimeout);
    }
    const int ready = poll(watched, 3, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      // No way to watch it: the run ends here rather than run unwatched.
      kill(solution.pid, SIGKILL);
      throw systemFailure("watch the solution (poll)");
    }
    if (watched[0].revents != 0) break;
    if ((watched[1].revents & POLLIN) != 0) {
      // The kernel wants this zeroed. The notice is never answered: the caller stays blocked in
      // its call until the kill.
      seccomp_notif notice{};
      if (ioctl(solution.listener, SECCOMP_IOCTL_NOTIF_RECV, &notice) == 0) {
        kill(solution.pid, SIGKILL);
        if (report.forbiddenCall.empty()) report.forbiddenCall = callName(notice.data);
      }
    } else if (watched[1].revents != 0) {
      // poll skips a negative descriptor; left in, the hangup would wake it at once every time.
      watched[1].fd = -1;  // no process is left under the filter
    }
    if (watched[2].revents != 0 && !drain(errorRead, end.errorOutput, errorBytes)) watched[2].fd = -1;
  }

  int status = 0;
  rusage usage{};
  while (wait4(solution.pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw systemFailure("wait for the solution (wait4)");
  }
  // Whatever else the run made goes before the result is known.
  kill(-1, SIGKILL);
  // Orphans fall to init as pid 1, so this ends only when wait finds no child left.
  while (wait(nullptr) > 0 || errno == EINTR) {
  }
  drain(errorRead, end.errorOutput, errorBytes);

  report.exited = WIFEXITED(status);
  report.exitCode = report.exited ? WEXITSTATUS(status) : 0;
  report.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  report.userMicros = static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec;
  report.systemMicros = static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec;
  report.peakKib = usage.ru_maxrss;
  return end;
}

}  // namespace dak::jury::run
