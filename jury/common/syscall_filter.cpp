#include "syscall_filter.h"

#include <fcntl.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace dak::jury {

const char execPath[] = "/prog/solution";

namespace {

struct Rule {
  const char* name;
  std::uint32_t action;
  std::vector<scmp_arg_cmp> args;
};

std::vector<Rule> rules() {
  const std::uint32_t end = SCMP_ACT_KILL_PROCESS;
  const std::uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
  const auto isSigsys = [](unsigned arg) {
    return scmp_arg_cmp{arg, SCMP_CMP_EQ, SIGSYS, 0};
  };
  const auto execPathAddress = static_cast<scmp_datum_t>(reinterpret_cast<std::uintptr_t>(execPath));
  return {
      // New processes and threads.
      {"fork", end, {}},
      {"vfork", end, {}},
      {"clone", end, {}},
      // Its flags lie in memory the filter cannot read: refused as unknown, glibc falls back
      // to clone, which the filter sees.
      {"clone3", SCMP_ACT_ERRNO(ENOSYS), {}},
      // A program of its own.
      {"execve", end, {{0, SCMP_CMP_NE, execPathAddress, 0}}},
      {"execveat", end, {}},
      // The network, other processes and namespaces.
      {"socket", end, {}},
      {"socketpair", end, {}},
      {"ptrace", end, {}},
      {"process_vm_readv", end, {}},
      {"process_vm_writev", end, {}},
      {"unshare", end, {}},
      {"setns", end, {}},
      // It would reach sockets past the filter.
      {"io_uring_setup", SCMP_ACT_ERRNO(ENOSYS), {}},
      // SIGSYS sent, queued or armed by the program itself, so that it cannot pass for the
      // filter's; timers and message queues carry their signal in memory, so they go whole.
      {"kill", refuse, {isSigsys(1)}},
      {"tkill", refuse, {isSigsys(1)}},
      {"tgkill", refuse, {isSigsys(2)}},
      {"rt_sigqueueinfo", refuse, {isSigsys(1)}},
      {"rt_tgsigqueueinfo", refuse, {isSigsys(2)}},
      {"pidfd_send_signal", refuse, {isSigsys(1)}},
      {"fcntl", refuse, {{1, SCMP_CMP_EQ, F_SETSIG, 0}, isSigsys(2)}},
      {"timer_create", refuse, {}},
      {"mq_notify", refuse, {}},
      // A filter of its own could end it with SIGSYS too.
      {"seccomp", refuse, {}},
      {"prctl", refuse, {{0, SCMP_CMP_EQ, PR_SET_SECCOMP, 0}}},
  };
}

std::vector<sock_filter> build() {
  const scmp_filter_ctx context = seccomp_init(SCMP_ACT_ALLOW);
  if (context == nullptr) throw std::runtime_error("cannot start the system-call filter");
  const auto fail = [&](const std::string& what, int error) {
    seccomp_release(context);
    throw std::runtime_error("cannot build the system-call filter: " + what + ": " +
                             std::strerror(error));
  };
  // The child sets no-new-privileges itself; any other architecture's calls end the run.
  if (int e = seccomp_attr_set(context, SCMP_FLTATR_CTL_NNP, 0); e != 0) fail("no-new-privs", -e);
  // A binary tree of the calls rather than a list: fewer instructions for the kernel to
  // run at each call, and to run through for every call number when the filter is loaded.
  if (int e = seccomp_attr_set(context, SCMP_FLTATR_CTL_OPTIMIZE, 2); e != 0) fail("optimize", -e);
  if (int e = seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS); e != 0) {
    fail("foreign architectures", -e);
  }
  for (const Rule& rule : rules()) {
    const int number = seccomp_syscall_resolve_name(rule.name);
    if (number == __NR_SCMP_ERROR) fail(rule.name, ENOSYS);
    const int e = seccomp_rule_add_array(context, rule.action, number,
                                         static_cast<unsigned>(rule.args.size()), rule.args.data());
    if (e != 0) fail(rule.name, -e);
  }
  // libseccomp writes the program only to a file descriptor.
  const int fd = memfd_create("dak-syscall-filter", MFD_CLOEXEC);
  if (fd < 0) fail("memfd_create", errno);
  if (int e = seccomp_export_bpf(context, fd); e != 0) {
    close(fd);
    fail("export", -e);
  }
  seccomp_release(context);
  const off_t size = lseek(fd, 0, SEEK_END);
  // When a filter is loaded, the kernel runs it for every call number to find the calls it
  // always allows, which costs far more than a short run's own calls through it. A first
  // load of the instruction pointer, which the next load replaces, tells it that no call
  // is always allowed.
  std::vector<sock_filter> program(1 + static_cast<std::size_t>(size) / sizeof(sock_filter));
  program[0] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, instruction_pointer));
  const auto bytes = static_cast<ssize_t>((program.size() - 1) * sizeof(sock_filter));
  const bool read = size > 0 && pread(fd, &program[1], static_cast<std::size_t>(bytes), 0) == bytes;
  close(fd);
  if (!read) throw std::runtime_error("cannot read back the system-call filter");
  return program;
}

}  // namespace

const sock_fprog& syscallFilter() {
  static std::once_flag once;
  // Plain static memory, never destroyed: a run's init may still load the filter while
  // the judge exits.
  static sock_filter program[BPF_MAXINSNS];
  static sock_fprog filter{};
  std::call_once(once, [] {
    const std::vector<sock_filter> built = build();
    if (built.size() > BPF_MAXINSNS) throw std::runtime_error("the system-call filter is too long");
    std::copy(built.begin(), built.end(), program);
    filter.len = static_cast<unsigned short>(built.size());
    filter.filter = program;
  });
  return filter;
}

}  // namespace dak::jury
