#include "isolation.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/close_range.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "files.h"
#include "start_steps.h"
#include "syscall_filter.h"

namespace dak::jury {
namespace {

// Each parallel run gets a user of its own, never one of the machine's accounts.
constexpr uid_t firstRunUser = 1999900000;
constexpr int runUserCount = 256;

// The run's own directory holds its input, its output and whatever else it writes.
constexpr long long boxSpare = 1 << 20;

// Init and the solution's process before its exec run in the judge's memory, on stacks of
// their own, while the judge's thread waits (CLONE_VFORK): no page of the judge is copied
// for a run, nor torn down after it. AddressSanitizer's bookkeeping follows each thread's
// own stack and would take another stack for an error: under it they get a copy of the
// judge's memory instead, and go on on their copy of its stack.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool shareMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool shareMemory = false;
#else
constexpr bool shareMemory = true;
#endif
#else
constexpr bool shareMemory = true;
#endif

// Init's stack holds a 64 KiB copy buffer; the solution's process needs little before exec.
constexpr std::size_t initStackBytes = 512 << 10;
constexpr std::size_t solutionStackBytes = 128 << 10;

// What init tells the judge at the end, through a pipe.
struct InitReport {
  int step = Started;  // Started when the run was made; otherwise the step that failed
  int error = 0;       // errno of that step
  int status = 0;      // the solution's wait status
  rusage usage{};
  int outputLeft = 0;
  int wallKilled = 0;  // init stopped the solution at the wall-clock limit
};

// What the solution's process tells init when its program could not start.
struct StartFailure {
  int step;
  int error;
};

// Everything the init and the solution's process need, made before the clone: between
// the clone and the execve only system calls and plain copies are made.
struct Plan {
  bool userNamespace = false;
  uid_t user = 0;
  std::string rootDir;
  std::vector<std::pair<std::string, std::string>> systemLinks;  // name, target
  unsigned long usrFlags = 0;
  unsigned long programFlags = 0;
  unsigned long inputFlags = 0;
  std::string input;
  bool copyInput = false;
  std::string hiddenDir;  // the test's directory where the root's /usr shows it, or empty
  std::string boxInput;   // "box/dak.in"
  std::string boxOutput;  // "/box/dak.out"
  std::string program;  // the program's own path, bound as execPath in the run's root
  std::string boxOptions;
  std::vector<std::string> argvText;
  std::vector<char*> argv;
  RunLimits limits;
  std::string uidMap;  // in a user namespace, what init writes to its uid_map and gid_map
  std::string gidMap;
  long long deadline = 0;  // CLOCK_MONOTONIC nanoseconds at the wall-clock limit; 0: none
  int errorFd = -1;
  int outputFd = -1;
  int reportFd = -1;
  int networkFd = -1;  // the empty network namespace init joins, or -1 for a new one
  const sock_fprog* filter = nullptr;
  char* solutionStack = nullptr;  // the top of the stack of the solution's process
};

// What init hands the solution's process.
struct SolutionStart {
  const Plan* plan;
  int failFd;
};

// The environment of every run: the system's programs, and no leak check, whose tracer
// would need the calls the filter forbids.
char pathVariable[] = "PATH=/usr/bin:/bin";
char sanitizerVariable[] = "ASAN_OPTIONS=detect_leaks=0";
char* runEnvironment[] = {pathVariable, sanitizerVariable, nullptr};

long long monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A new process on a copy of this one's memory and stack, as fork; with CLONE_PIDFD in
// `flags` its pid file descriptor is put in `pidFd`.
long rawClone(unsigned long flags, int* pidFd = nullptr) {
  return syscall(SYS_clone, flags | SIGCHLD, nullptr, pidFd, nullptr, 0);
}

// Starts `entry(argument)` in a new process with `flags`, and waits (CLONE_VFORK) until it
// has started a program or ended. With CLONE_PIDFD in `flags` its pid file descriptor is
// put in `pidFd`. The pid, or -1 (errno tells why).
int startWaited(int (*entry)(void*), void* argument, char* stackTop, int flags, int* pidFd) {
  flags |= CLONE_VFORK;
  if (shareMemory) return clone(entry, stackTop, flags | CLONE_VM | SIGCHLD, argument, pidFd);
  const long pid = rawClone(static_cast<unsigned long>(flags), pidFd);
  if (pid == 0) _exit(entry(argument));
  return static_cast<int>(pid);
}

bool bindReadOnly(const char* source, const char* target, unsigned long keptFlags) {
  return mount(source, target, nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, target, nullptr,
               MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | keptFlags, nullptr) == 0;
}

bool writeText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

bool makeFile(const char* path, mode_t mode) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  return fd >= 0 && close(fd) == 0;
}

bool copyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

void writeAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

[[noreturn]] void failStart(int fd, int step) {
  const StartFailure failure{step, errno};
  writeAll(fd, &failure, sizeof failure);
  _exit(127);
}

// The solution's own process: its streams, directory, limits and user, then the filter
// and its program.
[[noreturn]] void startSolution(const Plan& plan, int failFd) {
  const auto fail = [failFd](int step) { failStart(failFd, step); };
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) fail(OpenNull);
  if (dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(plan.errorFd, 2) < 0) fail(Streams);
  // Nothing of init's reaches the program; the pipe to init closes at the execve.
  (void)syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
  if (chdir("/box") != 0) fail(EnterBox);

  if (const int step = applyLimits(plan.limits); step != Started) fail(step);

  // Raw calls: glibc's own would try to reach the threads of the judge, which this
  // process does not have.
  if (plan.userNamespace) {
    // Its only user is the judge's own, mapped to 0 here: it keeps the user and loses
    // every capability.
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) (void)prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    if (syscall(SYS_capset, &header, none) != 0) fail(DropCapabilities);
  } else {
    if (syscall(SYS_setgroups, 0, nullptr) != 0) fail(DropGroups);
    if (syscall(SYS_setresgid, plan.user, plan.user, plan.user) != 0) fail(DropGroup);
    if (syscall(SYS_setresuid, plan.user, plan.user, plan.user) != 0) fail(DropUser);
  }
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) fail(NoNewPrivileges);

  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, plan.filter, 0, 0) != 0) fail(LoadFilter);
  execve(execPath, plan.argv.data(), runEnvironment);
  failStart(failFd, Exec);
}

int solutionEntry(void* start) {
  const auto& [plan, failFd] = *static_cast<const SolutionStart*>(start);
  startSolution(*plan, failFd);
}

// Waits for the solution to end, stopping it at the wall-clock limit; true when it was
// stopped there.
bool awaitEnd(int pid, int pidFd, long long deadline) {
  while (deadline > 0) {
    const long long left = deadline - monotonicNanos();
    if (left <= 0) {
      kill(pid, SIGKILL);
      return true;
    }
    pollfd ended{pidFd, POLLIN, 0};
    const long long millis = std::min<long long>((left + 999999) / 1000000, INT_MAX);
    const int ready = poll(&ended, 1, static_cast<int>(millis));
    if (ready > 0) return false;
    if (ready < 0 && errno != EINTR) {
      // No way to watch the clock: the run ends here rather than run unwatched.
      kill(pid, SIGKILL);
      return true;
    }
  }
  return false;
}

// pid 1 of the run's namespaces: builds the root, runs the solution, ends what is left.
[[noreturn]] void runInit(const Plan& plan) {
  InitReport report;
  const auto fail = [&](int step) {
    report.step = step;
    report.error = errno;
    writeAll(plan.reportFd, &report, sizeof report);
    _exit(1);
  };
  // In a user namespace init maps the judge's user, and only it, to its root.
  if (plan.userNamespace && (!writeText("/proc/self/setgroups", "deny") ||
                             !writeText("/proc/self/uid_map", plan.uidMap) ||
                             !writeText("/proc/self/gid_map", plan.gidMap))) {
    fail(UserMaps);
  }

  if (plan.networkFd >= 0 && setns(plan.networkFd, CLONE_NEWNET) != 0) fail(JoinNetwork);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail(PrivateMounts);
  if (mount("tmpfs", plan.rootDir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
            "size=1m,nr_inodes=64,mode=755") != 0) {
    fail(RootMount);
  }
  if (chdir(plan.rootDir.c_str()) != 0) fail(RootEnter);
  for (const char* dir : {"usr", "dev", "box", "prog", "proc"}) {
    if (mkdir(dir, 0755) != 0) fail(MakeDirs);
  }
  for (const auto& [name, target] : plan.systemLinks) {
    if (symlink(target.c_str(), name.c_str()) != 0) fail(SystemLinks);
  }
  if (!bindReadOnly("/usr", "usr", plan.usrFlags)) fail(BindUsr);
  for (const char* device : {"/dev/null", "/dev/zero", "/dev/urandom"}) {
    if (!makeFile(device + 1, 0666) ||
        mount(device, device + 1, nullptr, MS_BIND, nullptr) != 0) {
      fail(BindDevices);
    }
  }
  if (mount("tmpfs", "box", "tmpfs", MS_NOSUID | MS_NODEV, plan.boxOptions.c_str()) != 0) {
    fail(BoxMount);
  }
  if (plan.copyInput) {
    // A test the run's user may not read is copied for it instead of bound.
    const int from = open(plan.input.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = open(plan.boxInput.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (from < 0 || to < 0 || !copyAll(from, to)) fail(CopyInput);
    close(from);
    close(to);
  } else if (!makeFile(plan.boxInput.c_str(), 0444) ||
             !bindReadOnly(plan.input.c_str(), plan.boxInput.c_str(), plan.inputFlags)) {
    fail(BindInput);
  }
  if (!plan.hiddenDir.empty() &&
      mount("tmpfs", plan.hiddenDir.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
            "size=4k,nr_inodes=1,mode=000") != 0) {
    fail(HideTests);
  }
  if (!makeFile(execPath + 1, 0555) ||
      !bindReadOnly(plan.program.c_str(), execPath + 1, plan.programFlags)) {
    fail(BindProgram);
  }
  // Only its own processes are seen, and of init nothing.
  if (mount("proc", "proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0) {
    fail(MountProc);
  }
  if (syscall(SYS_pivot_root, ".", ".") != 0 || umount2(".", MNT_DETACH) != 0 || chdir("/") != 0) {
    fail(PivotRoot);
  }
  if (mount(nullptr, "/", nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    fail(RootReadOnly);
  }
  (void)sethostname("box", 3);

  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) fail(ExecPipe);
  // Init waits until the solution's process has started its program or failed to.
  SolutionStart start{&plan, started[1]};
  int pidFd = -1;
  const int pid = startWaited(solutionEntry, &start, plan.solutionStack, CLONE_PIDFD, &pidFd);
  if (pid < 0) fail(StartSolution);
  close(started[1]);
  StartFailure failure{};
  ssize_t got = 0;
  do {
    got = read(started[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(started[0]);

  report.wallKilled = awaitEnd(pid, pidFd, plan.deadline) ? 1 : 0;
  while (wait4(pid, &report.status, 0, &report.usage) < 0 && errno == EINTR) {
  }
  close(pidFd);
  // Whatever else the run made goes before the result is known.
  if (getpid() == 1) kill(-1, SIGKILL);
  while (wait(nullptr) > 0 || errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof failure)) {
    report.step = failure.step;
    report.error = failure.error;
  } else {
    // Only a regular file is taken, never what a link points to, nor a pipe to hang on.
    const int output = open(plan.boxOutput.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (output >= 0 && fstat(output, &status) == 0 && S_ISREG(status.st_mode)) {
      report.outputLeft = copyAll(output, plan.outputFd) ? 1 : 0;
    }
    if (output >= 0) close(output);
  }
  writeAll(plan.reportFd, &report, sizeof report);
  _exit(0);
}

int initEntry(void* plan) { runInit(*static_cast<const Plan*>(plan)); }

// The run's users, one per run at a time.
class RunUsers {
 public:
  uid_t take() {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return inUse_ != allInUse(); });
    for (int i = 0;; ++i) {
      if (!(inUse_[static_cast<std::size_t>(i)])) {
        inUse_[static_cast<std::size_t>(i)] = true;
        return firstRunUser + static_cast<uid_t>(i);
      }
    }
  }
  void give(uid_t user) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      inUse_[static_cast<std::size_t>(user - firstRunUser)] = false;
    }
    freed_.notify_one();
  }

 private:
  static std::array<bool, runUserCount> allInUse() {
    std::array<bool, runUserCount> all{};
    all.fill(true);
    return all;
  }
  std::mutex mutex_;
  std::condition_variable freed_;
  std::array<bool, runUserCount> inUse_{};
};

RunUsers runUserPool;

class RunUser {
 public:
  explicit RunUser(bool needed) : user_(needed ? runUserPool.take() : 0), needed_(needed) {}
  ~RunUser() {
    if (needed_) runUserPool.give(user_);
  }
  RunUser(const RunUser&) = delete;
  RunUser& operator=(const RunUser&) = delete;
  uid_t id() const { return user_; }

 private:
  uid_t user_;
  bool needed_;
};

// The flags of the mount that holds `path` that a bind of it inside a user namespace
// must keep.
unsigned long keptMountFlags(const std::string& path) {
  struct statvfs status {};
  if (statvfs(path.c_str(), &status) != 0) return 0;
  unsigned long flags = 0;
  if ((status.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((status.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((status.f_flag & ST_NODIRATIME) != 0) flags |= MS_NODIRATIME;
  if ((status.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  return flags;
}

// The merged-/usr links of the system's root (bin -> usr/bin and the like), made alike in
// the run's root.
std::vector<std::pair<std::string, std::string>> systemLinks() {
  std::vector<std::pair<std::string, std::string>> links;
  for (const char* name : {"bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path("/") / name;
    if (std::filesystem::is_symlink(path, error)) {
      links.emplace_back(name, std::filesystem::read_symlink(path, error).string());
    }
  }
  return links;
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

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// A file in memory for what the run writes to the judge (its standard error, the copy of
// its output), read back after the run.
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
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// The stacks init and the solution's process run on: one pair for each of the judge's
// threads, which makes one run at a time. A page below each is left unmapped, so that an
// overflow faults instead of writing into the other.
class RunStacks {
 public:
  RunStacks() {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    guard_ = page;
    void* base = mmap(nullptr, size(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) throw systemError("cannot map the stacks of a run");
    base_ = static_cast<char*>(base);
    const int readWrite = PROT_READ | PROT_WRITE;
    if (mprotect(base_ + guard_, solutionStackBytes, readWrite) != 0 ||
        mprotect(base_ + 2 * guard_ + solutionStackBytes, initStackBytes, readWrite) != 0) {
      const std::runtime_error failure = systemError("cannot map the stacks of a run");
      munmap(base_, size());
      throw failure;
    }
  }
  ~RunStacks() { munmap(base_, size()); }
  RunStacks(const RunStacks&) = delete;
  RunStacks& operator=(const RunStacks&) = delete;

  // Stacks grow down: each is handed over by its top.
  char* solutionTop() const { return base_ + guard_ + solutionStackBytes; }
  char* initTop() const { return base_ + 2 * guard_ + solutionStackBytes + initStackBytes; }

 private:
  std::size_t size() const { return 2 * guard_ + solutionStackBytes + initStackBytes; }
  std::size_t guard_ = 0;
  char* base_ = nullptr;
};

RunStacks& runStacks() {
  thread_local RunStacks stacks;
  return stacks;
}

// The directory the run's root is mounted on. Every run mounts its root there in a mount
// namespace of its own, so one empty directory serves all of them, made once.
const std::string& rootMountPoint() {
  static const FreshDir dir("dak-box");
  static const std::string root = [] {
    const std::filesystem::path path = dir.path() / "root";
    std::filesystem::create_directory(path);
    return path.string();
  }();
  return root;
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
    const long child = rawClone(CLONE_NEWNET);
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

}  // namespace

IsolatedRun runIsolated(const IsolatedRequest& request) {
  Plan plan;
  plan.userNamespace = geteuid() != 0;
  const RunUser user(!plan.userNamespace);
  plan.user = user.id();
  plan.rootDir = rootMountPoint();
  static const auto links = systemLinks();
  static const unsigned long usrFlags = keptMountFlags("/usr");
  plan.systemLinks = links;
  plan.usrFlags = usrFlags;

  const std::string program = std::filesystem::absolute(request.program).string();
  const std::string name = std::filesystem::path(program).filename().string();
  plan.programFlags = keptMountFlags(program);
  plan.program = program;

  plan.input = std::filesystem::absolute(request.input).string();
  struct stat input {};
  if (stat(plan.input.c_str(), &input) != 0 || !S_ISREG(input.st_mode)) {
    throw std::runtime_error("no test file " + plan.input);
  }
  plan.copyInput = (input.st_mode & S_IROTH) == 0;
  // Tests installed under /usr would show through the run's /usr: an empty directory
  // covers them there.
  std::error_code noPath;
  const std::string testsDir =
      std::filesystem::canonical(std::filesystem::path(plan.input).parent_path(), noPath).string();
  if (!noPath && testsDir.compare(0, 5, "/usr/") == 0) plan.hiddenDir = testsDir.substr(1);
  plan.inputFlags = keptMountFlags(plan.input);
  plan.boxInput = "box/" + request.inputName;
  plan.boxOutput = "/box/" + request.outputName;
  const long long boxBytes = (request.limits.fileBytes > 0 ? request.limits.fileBytes : 64LL << 20) + boxSpare;
  plan.boxOptions = "size=" + std::to_string(boxBytes) + ",nr_inodes=64,mode=0700,uid=" +
                    std::to_string(plan.userNamespace ? 0 : plan.user) +
                    ",gid=" + std::to_string(plan.userNamespace ? 0 : plan.user);
  if (plan.userNamespace) {
    plan.uidMap = "0 " + std::to_string(geteuid()) + " 1\n";
    plan.gidMap = "0 " + std::to_string(getegid()) + " 1\n";
  }

  plan.argvText = {name};
  plan.argv = {plan.argvText[0].data(), nullptr};
  plan.limits = request.limits;
  plan.filter = &syscallFilter();
  RunStacks& stacks = runStacks();
  plan.solutionStack = stacks.solutionTop();

  const Fd error(memoryFile("standard error"));
  const Fd output(memoryFile("output"));
  plan.errorFd = error.get();
  plan.outputFd = output.get();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw systemError("cannot make a pipe");
  Fd reportRead(report[0]);
  Fd reportWrite(report[1]);
  plan.reportFd = report[1];

  plan.networkFd = plan.userNamespace ? -1 : emptyNetwork();
  int flags = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;
  if (plan.networkFd < 0) flags |= CLONE_NEWNET;
  if (plan.userNamespace) flags |= CLONE_NEWUSER;
  const long long start = monotonicNanos();
  if (request.limits.wallSeconds > 0) {
    // Init stops the solution at the limit itself; a limit beyond any run is no limit.
    const double nanos = std::min(request.limits.wallSeconds, 1e9) * 1e9;
    plan.deadline = start + static_cast<long long>(nanos);
  }
  // This thread goes on when init has ended, its report written, or has failed.
  const int init = startWaited(initEntry, &plan, stacks.initTop(), flags, nullptr);
  if (init < 0) throw systemError("cannot make the run's namespaces (clone)");
  reportWrite.reset();

  InitReport got;
  std::size_t have = 0;
  while (have < sizeof got) {
    const ssize_t part = read(reportRead.get(), reinterpret_cast<char*>(&got) + have, sizeof got - have);
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) break;
    have += static_cast<std::size_t>(part);
  }
  // A report means that init has reaped every process of the run: what is left is init's
  // own exit, in which the kernel tears the namespaces down, for a while. The result does
  // not wait for that; init is reaped beside it.
  const auto reap = [init] {
    while (waitpid(init, nullptr, 0) < 0 && errno == EINTR) {
    }
  };
  bool reaping = false;
  if (have == sizeof got) {
    try {
      std::thread(reap).detach();
      reaping = true;
    } catch (const std::system_error&) {
      // No thread to spare: wait here.
    }
  }
  if (!reaping) reap();
  IsolatedRun run;
  run.result.wallSeconds = static_cast<double>(monotonicNanos() - start) / 1e9;
  if (have < sizeof got) {
    throw std::runtime_error(request.program + ": the run's init ended without a report");
  }
  if (got.step != Started) {
    throw std::runtime_error(request.program + ": " + stepName(got.step) + ": " +
                             std::strerror(got.error));
  }
  const int status = got.status;
  run.result.wallKilled = got.wallKilled != 0;
  run.result.exited = WIFEXITED(status);
  run.result.exitCode = run.result.exited ? WEXITSTATUS(status) : 0;
  run.result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.result.filtered = run.result.signal == SIGSYS;
  run.result.cpuSeconds = cpuSecondsOf(got.usage);
  run.result.peakResidentBytes = static_cast<long long>(got.usage.ru_maxrss) * 1024;
  if (got.outputLeft != 0) run.output = readMemoryFile(output.get(), SIZE_MAX);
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
  // The run's user is nobody the file knows: it needs the permission every user has.
  if ((status.st_mode & S_IXOTH) == 0) return "not executable by every user: " + program;
  std::ifstream in(program, std::ios::binary);
  std::string start(256, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  if (start.compare(0, 4, "\x7f" "ELF") == 0) return std::nullopt;
  if (start.compare(0, 2, "#!") != 0) return "not a compiled program nor a #! script: " + program;
  if ((status.st_mode & S_IROTH) == 0) return "a script not readable by every user: " + program;
  // The run sees the system's /usr and nothing else of it.
  const std::size_t from = start.find_first_not_of(" \t", 2);
  const std::size_t to = start.find_first_of(" \t\n", from);
  const std::string interpreter =
      from == std::string::npos ? "" : start.substr(from, to == std::string::npos ? to : to - from);
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(interpreter, error);
  if (interpreter.empty() || error || real.string().compare(0, 5, "/usr/") != 0) {
    return "a script whose interpreter is not under /usr: " + program + " (#!" + interpreter + ")";
  }
  return std::nullopt;
}

}  // namespace dak::jury
