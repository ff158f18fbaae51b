#include "syscall_rules.h"

#include <fcntl.h>
#include <linux/prctl.h>

#include <cerrno>

#include "run_protocol.h"

namespace dak::jury::run {

std::vector<SyscallRule> syscallRules() {
  const std::uint32_t refused = SCMP_ACT_ERRNO(EPERM);
  const std::uint32_t unknown = SCMP_ACT_ERRNO(ENOSYS);
  // The kernel reads these arguments as 32-bit ints: only their low halves are compared,
  // so that high bits set by the program cannot slip a call past its rule.
  const auto is = [](unsigned arg, scmp_datum_t value) {
    return scmp_arg_cmp{arg, SCMP_CMP_MASKED_EQ, 0xffffffffU, value};
  };
  return {
      // New processes and threads.
      {"fork", forbidden, {}},
      {"vfork", forbidden, {}},
      {"clone", forbidden, {}},
      // Its flags lie in memory the filter cannot read: refused as unknown, glibc falls back
      // to clone, which the filter sees.
      {"clone3", unknown, {}},
      // A second program. The first is started by an execveat of a descriptor number that
      // the program can never hold (run_protocol.h); every other exec is forbidden (high
      // bits in the descriptor or the flags only make the call differ, and forbidden).
      {"execve", forbidden, {}},
      {"execveat", forbidden, {{0, SCMP_CMP_NE, static_cast<scmp_datum_t>(execFd), 0}}},
      {"execveat", forbidden, {is(0, execFd), {4, SCMP_CMP_NE, AT_EMPTY_PATH, 0}}},
      // The network, other processes and namespaces.
      {"socket", forbidden, {}},
      {"socketpair", forbidden, {}},
      {"ptrace", forbidden, {}},
      {"process_vm_readv", forbidden, {}},
      {"process_vm_writev", forbidden, {}},
      {"unshare", forbidden, {}},
      {"setns", forbidden, {}},
      // Memory that no address-space limit sees: memory files end the run; shared memory,
      // message queues and semaphore sets are refused, and a pipe keeps its default size.
      // (POSIX message queues are bounded by RLIMIT_MSGQUEUE, files by the run's tmpfs.)
      {"memfd_create", forbidden, {}},
      {"shmget", refused, {}},
      {"msgget", refused, {}},
      {"semget", refused, {}},
      {"fcntl", refused, {is(1, F_SETPIPE_SZ)}},
      // Watches pin kernel memory for every file they name, far beyond the run's own.
      {"inotify_init", refused, {}},
      {"inotify_init1", refused, {}},
      {"fanotify_init", refused, {}},
      // It would reach sockets past the filter.
      {"io_uring_setup", unknown, {}},
      // The kernel's keyrings: a run has a fresh empty session keyring and may put nothing
      // into any keyring, nor read one.
      {"add_key", refused, {}},
      {"request_key", refused, {}},
      {"keyctl", refused, {}},
      // A filter of its own, or syscall user dispatch, would send it SIGSYS from the kernel.
      {"seccomp", refused, {}},
      {"prctl", refused, {is(0, PR_SET_SECCOMP)}},
      {"prctl", refused, {is(0, PR_SET_SYSCALL_USER_DISPATCH)}},
  };
}

}  // namespace dak::jury::run
