#include "isolation.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/close_range.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

// Each parallel run gets a user of its own, never one of the machine's accounts.
constexpr uid_t firstRunUser = 1999900000;
constexpr int runUserCount = 256;

// The run's own directory holds its input, its output and whatever else it writes.
constexpr long long boxSpare = 1 << 20;

// After the wall-clock limit, init is asked to end the run and report; if it has not
// within this time, it is killed and the run's resource use is lost.
constexpr int initGraceMillis = 2000;

// What init tells the judge at the end, through a pipe.
struct InitReport {
  int step = Started;  // Started when the run was made; otherwise the step that failed
  int error = 0;       // errno of that step
  int status = 0;      // the solution's wait status
  rusage usage{};
  int outputLeft = 0;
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
  std::string program;        // the program's own path
  std::string programInRoot;  // "prog/NAME"
  std::string programPath;    // "/prog/NAME"
  std::string boxOptions;
  std::vector<std::string> argvText;
  std::vector<char*> argv;
  RunLimits limits;
  int errorFd = -1;
  int outputFd = -1;
  int reportFd = -1;
  int syncFd = -1;       // closed by the judge once the user namespace is mapped
  int syncWriteFd = -1;  // the judge's end, which init closes on its side
  int networkFd = -1;    // the empty network namespace init joins, or -1 for a new one
  const sock_fprog* filter = nullptr;
};

// The environment of every run: the system's programs, and no leak check, whose tracer
// would need the calls the filter forbids.
char pathVariable[] = "PATH=/usr/bin:/bin";
char sanitizerVariable[] = "ASAN_OPTIONS=detect_leaks=0";
char* runEnvironment[] = {pathVariable, sanitizerVariable, nullptr};

volatile sig_atomic_t solutionPid = 0;

// Init's answer to the judge's request to stop the run at the wall-clock limit.
void stopSolution(int) {
  if (solutionPid > 0) kill(solutionPid, SIGKILL);
}

long rawClone(unsigned long flags) {
  return syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, 0);
}

bool bindReadOnly(const char* source, const char* target, unsigned long keptFlags) {
  return mount(source, target, nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, target, nullptr,
               MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | keptFlags, nullptr) == 0;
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

  std::memcpy(execPath, plan.programPath.c_str(), plan.programPath.size() + 1);
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, plan.filter, 0, 0) != 0) fail(LoadFilter);
  execve(execPath, plan.argv.data(), runEnvironment);
  failStart(failFd, Exec);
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
  struct sigaction stop {};
  stop.sa_handler = stopSolution;
  sigaction(SIGTERM, &stop, nullptr);

  if (plan.userNamespace) {
    // The judge maps the user namespace, then closes its end of the pipe.
    close(plan.syncWriteFd);
    char byte = 0;
    while (read(plan.syncFd, &byte, 1) < 0 && errno == EINTR) {
    }
    close(plan.syncFd);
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
  if (!makeFile(plan.programInRoot.c_str(), 0555) ||
      !bindReadOnly(plan.program.c_str(), plan.programInRoot.c_str(), plan.programFlags)) {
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
  const long pid = rawClone(0);
  if (pid < 0) fail(StartSolution);
  if (pid == 0) {
    close(started[0]);
    startSolution(plan, started[1]);
  }
  solutionPid = static_cast<sig_atomic_t>(pid);
  close(started[1]);
  StartFailure failure{};
  ssize_t got = 0;
  do {
    got = read(started[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(started[0]);

  while (wait4(static_cast<pid_t>(pid), &report.status, 0, &report.usage) < 0 && errno == EINTR) {
  }
  solutionPid = 0;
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

int openOrThrow(const std::filesystem::path& path, int flags, const char* what) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
  if (fd < 0) throw systemError(std::string("cannot open ") + what + " " + path.string());
  return fd;
}

void writeUserMaps(pid_t child) {
  const std::string proc = "/proc/" + std::to_string(child);
  const auto put = [&](const std::string& file, const std::string& text) {
    std::ofstream out(proc + "/" + file);
    out << text;
    out.flush();
    if (!out) throw std::runtime_error(std::string(stepName(UserMaps)) + ": " + file);
  };
  put("setgroups", "deny");
  put("uid_map", "0 " + std::to_string(geteuid()) + " 1\n");
  put("gid_map", "0 " + std::to_string(getegid()) + " 1\n");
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
  const FreshDir scratch("dak-box");
  Plan plan;
  plan.userNamespace = geteuid() != 0;
  const RunUser user(!plan.userNamespace);
  plan.user = user.id();
  plan.rootDir = (scratch.path() / "root").string();
  std::filesystem::create_directory(plan.rootDir);
  plan.systemLinks = systemLinks();
  plan.usrFlags = keptMountFlags("/usr");

  const std::string program = std::filesystem::absolute(request.program).string();
  const std::string name = std::filesystem::path(program).filename().string();
  plan.programFlags = keptMountFlags(program);
  plan.programInRoot = "prog/" + name;
  plan.programPath = "/" + plan.programInRoot;
  if (plan.programPath.size() >= execPathSize) throw std::runtime_error("too long a path: " + program);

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

  plan.program = program;
  plan.argvText = {name};
  plan.argv = {plan.argvText[0].data(), nullptr};
  plan.limits = request.limits;
  plan.filter = &syscallFilter();

  const Fd error(openOrThrow(request.errorPath, O_WRONLY | O_CREAT | O_TRUNC, "the run's standard error"));
  const Fd output(openOrThrow(request.outputCopy, O_RDWR | O_CREAT | O_TRUNC, "the run's output copy"));
  plan.errorFd = error.get();
  plan.outputFd = output.get();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw systemError("cannot make a pipe");
  Fd reportRead(report[0]);
  Fd reportWrite(report[1]);
  plan.reportFd = report[1];
  int sync[2] = {-1, -1};
  if (plan.userNamespace && pipe2(sync, O_CLOEXEC) != 0) throw systemError("cannot make a pipe");
  Fd syncRead(sync[0]);
  Fd syncWrite(sync[1]);
  plan.syncFd = sync[0];
  plan.syncWriteFd = sync[1];

  plan.networkFd = plan.userNamespace ? -1 : emptyNetwork();
  unsigned long flags = CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;
  if (plan.networkFd < 0) flags |= CLONE_NEWNET;
  if (plan.userNamespace) flags |= CLONE_NEWUSER;
  const auto start = Clock::now();
  const long cloned = rawClone(flags);
  if (cloned < 0) throw systemError("cannot make the run's namespaces (clone)");
  if (cloned == 0) runInit(plan);
  const auto init = static_cast<pid_t>(cloned);
  reportWrite.reset();
  syncRead.reset();
  if (plan.userNamespace) {
    try {
      writeUserMaps(init);
    } catch (...) {
      kill(init, SIGKILL);
      waitpid(init, nullptr, 0);
      throw;
    }
    syncWrite.reset();
  }

  // Wait for init's report, watching the wall clock when the run has a limit.
  IsolatedRun run;
  InitReport got;
  std::size_t have = 0;
  bool asked = false;
  const auto deadline = start + std::chrono::duration<double>(request.limits.wallSeconds);
  auto giveUp = Clock::time_point::max();
  while (have < sizeof got) {
    int timeout = -1;
    const auto now = Clock::now();
    if (request.limits.wallSeconds > 0 && !asked) {
      if (now >= deadline) {
        kill(init, SIGTERM);
        asked = true;
        run.result.wallKilled = true;
        giveUp = now + std::chrono::milliseconds(initGraceMillis);
        continue;
      }
      timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
    } else if (asked) {
      if (now >= giveUp) {
        kill(init, SIGKILL);
        break;
      }
      timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(giveUp - now).count());
    }
    pollfd wait{reportRead.get(), POLLIN, 0};
    const int ready = poll(&wait, 1, timeout);
    if (ready < 0 && errno != EINTR) {
      const std::runtime_error failure = systemError("cannot wait for a run");
      kill(init, SIGKILL);
      waitpid(init, nullptr, 0);
      throw failure;
    }
    if (ready <= 0) continue;
    const ssize_t part = read(reportRead.get(), reinterpret_cast<char*>(&got) + have, sizeof got - have);
    if (part < 0 && errno == EINTR) continue;
    if (part <= 0) break;
    have += static_cast<std::size_t>(part);
  }
  // A report means that init has ended and reaped every process of the run: what is left
  // is init's own exit, in which the kernel tears the namespaces down, for a while. The
  // result does not wait for that; init is reaped beside it.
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
  run.result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (have < sizeof got) {
    if (run.result.wallKilled) {
      // Init did not answer in time: the run counts as stopped, its use unknown.
      run.result.exited = false;
      run.result.signal = SIGKILL;
      return run;
    }
    throw std::runtime_error(request.program + ": the run's init ended without a report");
  }
  if (got.step != Started) {
    throw std::runtime_error(request.program + ": " + stepName(got.step) + ": " +
                             std::strerror(got.error));
  }
  const int status = got.status;
  run.result.exited = WIFEXITED(status);
  run.result.exitCode = run.result.exited ? WEXITSTATUS(status) : 0;
  run.result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.result.filtered = run.result.signal == SIGSYS;
  run.result.cpuSeconds = cpuSecondsOf(got.usage);
  run.result.peakResidentBytes = static_cast<long long>(got.usage.ru_maxrss) * 1024;
  run.outputLeft = got.outputLeft != 0;
  return run;
}

std::optional<std::string> isolationUnavailable() {
  static const std::optional<std::string> why = []() -> std::optional<std::string> {
    try {
      const RunDir dir("dak-isolation-probe");
      const std::filesystem::path input = dir.beside("input");
      std::ofstream(input) << "";
      IsolatedRequest request;
      request.program = "/usr/bin/true";
      request.input = input;
      request.inputName = "input";
      request.outputName = "output";
      request.outputCopy = dir.beside("output");
      request.errorPath = dir.beside("error");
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
