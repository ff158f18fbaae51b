#include "run_server.h"

#include <fcntl.h>
#include <linux/sched.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "init_options.h"
#include "run_once.h"
#include "init_failure.h"
#include "run_protocol.h"
#include "run_root.h"

namespace dak::jury::run {
namespace {

// Where the server keeps its socket, clear of the numbers a run's init is handed.
constexpr int serverFd = 64;

struct Request {
  std::vector<std::string> args;
  std::vector<int> fds;  // from reportFd's on, at most requestFds
};

// The next request; nothing when the judge has closed its end.
std::optional<Request> receive(int socket) {
  std::vector<char> data(maxRequestBytes);
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * requestFds)];
  iovec part{data.data(), data.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got = 0;
  do {
    got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return std::nullopt;
  Request request;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
      if (request.fds.size() < requestFds) {
        request.fds.push_back(fd);
      } else {
        close(fd);
      }
    }
  }
  // The arguments, each ended by a NUL.
  std::size_t start = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
    if (data[i] == '\0') {
      request.args.emplace_back(data.data() + start, i - start);
      start = i + 1;
    }
  }
  return request;
}

void answer(int socket, long value) {
  while (send(socket, &value, sizeof value, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

bool writeText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// A user namespace's maps, written by the process in it: its user and group outside, and
// only they, are its root. The maps are its own files only while it may be looked into.
bool mapUser(uid_t user, gid_t group) {
  return prctl(PR_SET_DUMPABLE, 1) == 0 && writeText("/proc/self/setgroups", "deny") &&
         writeText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1\n") &&
         writeText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1\n") &&
         prctl(PR_SET_DUMPABLE, 0) == 0;
}

// In the run's fresh namespaces: its user namespace's maps, the descriptors in place, then
// the run. `skeleton` is why the server has no root for it, or empty.
[[noreturn]] void runInit(const Request& request, std::optional<InitOptions> options, std::string refusal,
                          bool userNamespace, uid_t user, gid_t group, const std::string& skeleton) {
  // The descriptors arrive in order at the lowest free numbers, from reportFd's on: moving
  // each down to its place never covers one still to be moved.
  const int count = static_cast<int>(request.fds.size());
  for (int i = 0; i < count; ++i) {
    if (dup2(request.fds[static_cast<std::size_t>(i)], reportFd + i) != reportFd + i) _exit(127);
  }
  if (syscall(SYS_close_range, static_cast<unsigned>(reportFd + count), ~0U, 0U) != 0) _exit(127);
  // Why the run cannot be made is its report, as any refusal is.
  if (!skeleton.empty()) {
    options.reset();
    refusal = skeleton;
  } else if (userNamespace && !mapUser(user, group)) {
    options.reset();
    refusal = systemFailure("map the run's user namespace").what();
  }
  _exit(reportRun(options ? &*options : nullptr, refusal, !userNamespace));
}

}  // namespace

int serveRuns(int socket) {
  // Nothing of the judge's session; gone with the judge's thread that started it; out of
  // every run's reach.
  (void)setsid();
  (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (dup3(socket, serverFd, O_CLOEXEC) != serverFd || close(socket) != 0) return 2;
  const bool userNamespace = geteuid() != 0;
  const uid_t user = geteuid();
  const gid_t group = getegid();
  // As root, the part of the root every run shares is built once, in mounts of the
  // server's own, and every run's init starts in a copy of them; why it could not be built
  // is every run's report. In a user namespace a run may mount its /proc only where the
  // machine's is in sight, so each run's init builds its whole root from the machine's
  // mounts.
  std::string skeleton;
  if (!userNamespace) {
    try {
      if (unshare(CLONE_NEWNS) != 0) throw systemFailure("make the runs' mounts");
      buildSkeleton("/tmp");
      enterRoot();
    } catch (const std::exception& error) {
      skeleton = error.what();
    }
  }
  (void)prctl(PR_SET_DUMPABLE, 0);
  for (;;) {
    // The inits of earlier runs, which have reported, are reaped here.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    const std::optional<Request> request = receive(serverFd);
    if (!request) break;
    std::vector<char*> argv;
    for (const std::string& arg : request->args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::optional<InitOptions> options;
    std::string refusal;
    try {
      options = parseInitOptions(static_cast<int>(argv.size()) - 1, argv.data(), true);
    } catch (const std::exception& error) {
      refusal = error.what();
    }
    unsigned long flags = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;
    if (!options || !options->joinNetwork) flags |= CLONE_NEWNET;
    if (userNamespace) flags |= CLONE_NEWUSER;
    const long pid = syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, 0);
    if (pid == 0) runInit(*request, options, refusal, userNamespace, user, group, skeleton);
    answer(serverFd, pid < 0 ? -errno : pid);
    for (const int fd : request->fds) close(fd);
  }
  while (wait(nullptr) > 0 || errno == EINTR) {
  }
  return 0;
}

}  // namespace dak::jury::run
