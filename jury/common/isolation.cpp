#include "isolation.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "files.h"
#include "run_protocol.h"
#include "run_users.h"

namespace dak::jury {
namespace {

// How long the judge waits for init's report beyond the run's own wall-clock limit: the
// root is built and the test copied before the clock starts, and init's own end follows.
constexpr double reportGraceSeconds = 60;
// The longest a run without a wall-clock limit may take before the judge gives up on init.
constexpr double unlimitedRunSeconds = 24 * 3600;

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

long long monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A file in memory for what init hands back (the run's output, its standard error), read
// after the run.
int memoryFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) throw systemError(std::string("cannot make the run's ") + name + " (memfd_create)");
  return fd;
}

// At most `limit` bytes of a memory file from its start.
std::string readMemoryFile(int fd, std::size_t limit) {
  std::string text;
  char buffer[65536];
  while (text.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - text.size());
    const ssize_t got = pread(fd, buffer, want, static_cast<off_t>(text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw systemError("cannot read back what the run's init handed over");
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::string number(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, error == std::errc() ? end : text);
}

// A network namespace with nothing in it but its loopback, left down, made once and
// joined by every run the judge makes as root: making and tearing down a namespace for
// each run costs more than the rest of the run. Sharing it opens no way between runs: the
// filter ends a run at its first socket, and no run may bring the loopback up. In a user
// namespace a run cannot join it and makes its own. -1 when it cannot be made.
int emptyNetwork() {
  static const int fd = [] {
    int hold[2];
    if (pipe2(hold, O_CLOEXEC) != 0) return -1;
    // The child only waits for the pipe to close, so that its namespace can be opened.
    const long child = syscall(SYS_clone, CLONE_NEWNET | SIGCHLD, nullptr, nullptr, nullptr, 0);
    if (child == 0) {
      close(hold[1]);
      char byte = 0;
      while (read(hold[0], &byte, 1) < 0 && errno == EINTR) {
      }
      _exit(0);
    }
    close(hold[0]);
    const int network =
        child < 0 ? -1 : open(("/proc/" + std::to_string(child) + "/ns/net").c_str(), O_RDONLY | O_CLOEXEC);
    close(hold[1]);
    if (child > 0) {
      while (waitpid(static_cast<pid_t>(child), nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    return network;
  }();
  return fd;
}

// What the process made by the clone needs to start the run server: its socket goes on
// run::reportFd, every other descriptor closes, and it starts with no environment. All
// prepared here, since it runs in the judge's memory.
struct ServerStart {
  int socket;
  int error = 0;  // why it could not start the server, set in the judge's memory it shares
};

char serverArg0[] = "dak_run_init";
char serverArg1[] = "--serve";

// Runs in the judge's memory on a stack of its own while the thread that made it waits,
// until the server starts: raw system calls only, and nothing the sanitizers would track.
__attribute__((no_sanitize("address"))) int startServer(void* argument) {
  auto* start = static_cast<ServerStart*>(argument);
  if (syscall(SYS_dup3, start->socket, run::reportFd, 0) < 0 || syscall(SYS_close_range, 0U, 2U, 0U) != 0 ||
      syscall(SYS_close_range, static_cast<unsigned>(run::reportFd + 1), ~0U, 0U) != 0) {
    start->error = errno;
    syscall(SYS_exit_group, 127);
  }
  static char* const argv[] = {serverArg0, serverArg1, nullptr};
  static char* const noEnvironment[] = {nullptr};
  syscall(SYS_execve, DAK_RUN_INIT, argv, noEnvironment);
  start->error = errno;
  syscall(SYS_exit_group, 127);
  return 127;
}

// The stack the process made by the clone runs on until init starts: one for each of the
// judge's threads, which makes one run at a time. A page below it is left unmapped, so that
// an overflow faults instead of writing into the judge's memory.
class StartStack {
 public:
  StartStack() {
    guard_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* base = mmap(nullptr, guard_ + bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) throw systemError("cannot map the stack that starts a run");
    base_ = static_cast<char*>(base);
    if (mprotect(base_ + guard_, bytes, PROT_READ | PROT_WRITE) != 0) {
      const std::runtime_error failure = systemError("cannot map the stack that starts a run");
      munmap(base_, guard_ + bytes);
      throw failure;
    }
  }
  ~StartStack() { munmap(base_, guard_ + bytes); }
  StartStack(const StartStack&) = delete;
  StartStack& operator=(const StartStack&) = delete;
  char* top() const { return base_ + guard_ + bytes; }  // stacks grow down

 private:
  static constexpr std::size_t bytes = 64 << 10;
  std::size_t guard_ = 0;
  char* base_ = nullptr;
};

// The run server of this thread: a dak_run_init --serve, started at the thread's first
// run, that forks the init of each run in the run's own namespaces, so that a run costs no
// exec of init and holds nothing of the judge's memory.
class RunServer {
 public:
  RunServer() = default;
  ~RunServer() { stop(); }
  RunServer(const RunServer&) = delete;
  RunServer& operator=(const RunServer&) = delete;

  // Has the server fork a run's init with `args` and `fds` (report, output, error, test,
  // program and the network namespace, or -1); its pid. Throws std::runtime_error when it
  // cannot.
  pid_t startRun(const std::vector<std::string>& args, const std::array<int, run::requestFds>& fds) {
    std::string data;
    for (const std::string& arg : args) data.append(arg).push_back('\0');
    if (data.size() > run::maxRequestBytes) throw std::runtime_error("a run's options are too long");
    // A server that has gone (a signal of the machine's, say) is started again, once.
    if (!send(data, fds)) {
      stop();
      if (!send(data, fds)) throw systemError("cannot reach the run server");
    }
    long pid = 0;
    ssize_t got = 0;
    do {
      got = recv(socket_, &pid, sizeof pid, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof pid)) {
      stop();
      throw std::runtime_error("the run server ended before it started the run's init");
    }
    if (pid < 0) {
      errno = static_cast<int>(-pid);
      throw systemError("cannot make the run's namespaces (clone)");
    }
    return static_cast<pid_t>(pid);
  }

 private:
  bool send(const std::string& data, const std::array<int, run::requestFds>& fds) {
    // A process forked from the judge starts a server of its own: the one it inherited
    // serves its parent.
    if (socket_ >= 0 && owner_ != getpid()) {
      close(socket_);
      socket_ = -1;
    }
    if (socket_ < 0) start();
    int sent[run::requestFds];
    int count = 0;
    for (const int fd : fds) {
      if (fd >= 0) sent[count++] = fd;
    }
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * run::requestFds)] = {};
    iovec part{const_cast<char*>(data.data()), data.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * static_cast<std::size_t>(count));
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * static_cast<std::size_t>(count));
    std::memcpy(CMSG_DATA(header), sent, sizeof(int) * static_cast<std::size_t>(count));
    ssize_t put = 0;
    do {
      put = sendmsg(socket_, &message, MSG_NOSIGNAL);
    } while (put < 0 && errno == EINTR);
    return put == static_cast<ssize_t>(data.size());
  }

  void start() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
      throw systemError("cannot make the run server's socket");
    }
    Fd theirs(ends[1]);
    ServerStart start{ends[1]};
    thread_local StartStack stack;
    // This thread goes on when the server has started, or the process has failed to.
    const int pid = clone(startServer, stack.top(), CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    if (pid < 0 || start.error != 0) {
      if (pid >= 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }
      errno = pid < 0 ? errno : start.error;
      close(ends[0]);
      throw systemError(std::string("cannot start the run server ") + DAK_RUN_INIT);
    }
    socket_ = ends[0];
    pid_ = pid;
    owner_ = getpid();
  }

  void stop() {
    if (socket_ < 0 || owner_ != getpid()) return;
    close(socket_);  // the server ends when its socket closes
    socket_ = -1;
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

  int socket_ = -1;
  pid_t pid_ = -1;
  pid_t owner_ = -1;  // the process that started it
};

// The whole report, or what came before the pipe closed or the deadline passed.
std::string readReport(int fd, long long deadline) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const long long left = deadline - monotonicNanos();
    if (left <= 0) return text;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>((left + 999999) / 1000000, INT_MAX)));
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) throw systemError("cannot wait for the run's init (poll)");
    if (polled == 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

IsolatedRun runIsolated(const IsolatedRequest& request) {
  const bool userNamespace = geteuid() != 0;
  std::optional<RunUser> user;
  if (!userNamespace) user.emplace();

  const std::string program = std::filesystem::absolute(request.program).string();
  const std::string input = std::filesystem::absolute(request.input).string();
  // The run server's root has no file of the machine's: the test and the program go to it
  // open.
  const Fd inputFile(open(input.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat inputStatus {};
  if (inputFile.get() < 0 || fstat(inputFile.get(), &inputStatus) != 0 || !S_ISREG(inputStatus.st_mode)) {
    throw std::runtime_error("no test file " + input);
  }
  const Fd programFile(open(program.c_str(), O_RDONLY | O_CLOEXEC));
  if (programFile.get() < 0) throw systemError("cannot open the program " + program);
  std::vector<std::string> args{"dak_run_init", "--program-name", std::filesystem::path(program).filename().string(),
                                "--input-name", request.inputName, "--output-name", request.outputName,
                                "--error-bytes", std::to_string(request.errorBytes)};
  const RunLimits& limits = request.limits;
  if (limits.cpuSeconds > 0) args.insert(args.end(), {"--cpu-seconds", number(limits.cpuSeconds)});
  if (limits.wallSeconds > 0) args.insert(args.end(), {"--wall-seconds", number(limits.wallSeconds)});
  if (limits.memoryBytes > 0) args.insert(args.end(), {"--memory-bytes", std::to_string(limits.memoryBytes)});
  if (limits.fileBytes > 0) args.insert(args.end(), {"--file-bytes", std::to_string(limits.fileBytes)});
  if (user) args.insert(args.end(), {"--user", std::to_string(user->id())});
  // Tests that lie in a directory every run sees are covered there.
  std::error_code noPath;
  const std::string testsDir = std::filesystem::canonical(std::filesystem::path(input).parent_path(), noPath).string();
  if (!noPath && run::inSystemDirs(testsDir)) args.insert(args.end(), {"--hide", testsDir});
  const int network = userNamespace ? -1 : emptyNetwork();
  if (network >= 0) args.emplace_back("--join-network");

  const Fd output(memoryFile("output"));
  const Fd error(memoryFile("standard error"));
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw systemError("cannot make a pipe");
  Fd reportRead(report[0]);
  Fd reportWrite(report[1]);

  thread_local RunServer server;
  const long long begin = monotonicNanos();
  const pid_t init =
      server.startRun(args, {report[1], output.get(), error.get(), inputFile.get(), programFile.get(), network});
  reportWrite.reset();

  const double allowed = (limits.wallSeconds > 0 ? limits.wallSeconds : unlimitedRunSeconds) + reportGraceSeconds;
  const std::string text = readReport(reportRead.get(), begin + static_cast<long long>(allowed * 1e9));
  const std::optional<run::InitReport> got = run::parseReport(text);
  if (!got) {
    // Init has not been reaped (the server reaps at the next request), so the pid is its.
    kill(init, SIGKILL);  // and with it every process of the run
    throw std::runtime_error(request.program + ": the run's init ended without a report" +
                             (text.empty() ? "" : " (it wrote \"" + text.substr(0, 200) + "\")"));
  }
  // A report means that init has reaped every process of the run: what is left is init's
  // own exit, in which the kernel tears the namespaces down, for a while. The result does
  // not wait for that; the server reaps init.
  IsolatedRun run;
  run.result.wallSeconds = static_cast<double>(monotonicNanos() - begin) / 1e9;
  if (!got->failure.empty()) throw std::runtime_error(request.program + ": " + got->failure);
  run.result.exited = got->exited;
  run.result.exitCode = got->exitCode;
  run.result.signal = got->signal;
  run.result.wallKilled = got->wallKilled;
  run.result.cpuKilled = got->cpuKilled;
  run.result.forbiddenCall = got->forbiddenCall;
  run.result.cpuSeconds = static_cast<double>(got->userMicros + got->systemMicros) / 1e6;
  run.result.peakResidentBytes = got->peakKib * 1024;
  if (got->outputLeft) run.output = readMemoryFile(output.get(), SIZE_MAX);
  run.errorOutput = readMemoryFile(error.get(), request.errorBytes);
  return run;
}

std::optional<std::string> isolationUnavailable() {
  static const std::optional<std::string> why = []() -> std::optional<std::string> {
    try {
      const FreshDir dir("dak-isolation-probe");
      const std::filesystem::path input = dir.path() / "input";
      std::ofstream(input) << "";
      IsolatedRequest request;
      request.program = "/usr/bin/true";
      request.input = input;
      request.inputName = "input";
      request.outputName = "output";
      request.limits.wallSeconds = 10;
      const IsolatedRun run = runIsolated(request);
      if (!run.result.succeeded()) return "a trivial program " + describeEnd(run.result) + " there";
      return std::nullopt;
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
  }();
  return why;
}

std::optional<std::string> unrunnable(const std::string& program) {
  struct stat status {};
  if (stat(program.c_str(), &status) != 0) {
    return "not a program: " + program + ": " + std::strerror(errno);
  }
  if (!S_ISREG(status.st_mode)) return "not a regular file: " + program;
  if ((status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) return "not executable: " + program;
  // Init copies it into the run, with the judge's rights.
  std::ifstream in(program, std::ios::binary);
  if (!in) return "not readable: " + program;
  std::string start(256, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  if (start.compare(0, 4, "\x7f" "ELF") == 0) return std::nullopt;
  const std::optional<run::ScriptLine> script = run::scriptLine(start);
  if (!script) return "not a compiled program nor a #! script: " + program;
  const std::string& interpreter = script->interpreter;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(interpreter, error);
  // The run sees the system directories and nothing else.
  if (interpreter.empty() || error || !run::inSystemDirs(real.string())) {
    return "a script whose interpreter is not in the system directories a run sees (/usr/bin, /usr/lib, ...): " +
           program + " (#!" + interpreter + ")";
  }
  if (real.filename() == "env") {
    return "a script started through env, which would have to start its interpreter as a second program: "
           "name the interpreter itself in its #! line (#!/usr/bin/python3, say): " + program;
  }
  return std::nullopt;
}

}  // namespace dak::jury
