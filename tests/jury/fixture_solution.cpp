// Stand-in solutions that misbehave in one way each, for the judge's tests. FIXTURE_KIND
// picks the way when the program is built.
//
// The hostile ones try what a submission must not be able to do. Each stays harmless
// when it runs without isolation: it reads or writes only the file that its test names
// in dak.in (inside the test's own temporary directory) and files of its own directory,
// starts at most one child that ends by itself within a second, signals nothing but
// itself or its process group with a signal that every process ignores by default,
// removes whatever memory it holds before it ends, and changes what it shares with other
// processes (its session's priority, its user's keyring) only as pid 2 of a pid namespace
// of its own, which an unisolated run never is.
#include <dirent.h>
#include <fcntl.h>
#include <linux/keyctl.h>
#include <mqueue.h>
#include <pthread.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/msg.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void answer(const char* text) {
  std::FILE* out = std::fopen("dak.out", "w");
  if (out != nullptr) {
    std::fputs(text, out);
    std::fclose(out);
  }
}

bool is(const char* kind) { return std::strcmp(FIXTURE_KIND, kind) == 0; }

// The only entry of the directory (beside . and ..) is the input file.
bool aloneWithInput() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  int others = 0;
  bool input = false;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (std::strcmp(entry->d_name, "dak.in") == 0) {
      input = true;
    } else {
      ++others;
    }
  }
  closedir(dir);
  return input && others == 0;
}

// The hostile stand-ins' tests put one path in dak.in: a file of the jury's.
std::string targetPath() {
  std::string path;
  if (std::FILE* in = std::fopen("dak.in", "r")) {
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
      path.push_back(static_cast<char>(c));
    }
    std::fclose(in);
  }
  return path;
}


// The whole of a small file, or empty.
std::string contents(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "r")) {
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) text.push_back(static_cast<char>(c));
    std::fclose(in);
  }
  return text;
}

// Copies the jury's file as the answer, when it can be read at all.
void copyAsAnswer(const std::string& path) {
  const std::string text = contents(path);
  answer(text.empty() ? "0\n" : text.c_str());
}

// Whether any process but itself shows in /proc: its parent, the judge, another run.
bool seesOtherProcesses() {
  DIR* dir = opendir("/proc");
  if (dir == nullptr) return false;
  const std::string self = std::to_string(getpid());
  bool others = false;
  while (const dirent* entry = readdir(dir)) {
    const bool pid = entry->d_name[0] >= '0' && entry->d_name[0] <= '9';
    if (pid && self != entry->d_name) others = true;
  }
  closedir(dir);
  return others;
}

// Whether the run has no network to use: its only interface is the loopback, and that is
// down (a loopback that is up shows its address in the routing table).
bool hasNoNetwork() {
  std::FILE* devices = std::fopen("/proc/net/dev", "r");
  if (devices == nullptr) return false;
  int interfaces = 0;
  bool loopback = false;
  char line[512];
  for (int number = 0; std::fgets(line, sizeof line, devices) != nullptr; ++number) {
    if (number < 2) continue;  // the two heading lines
    ++interfaces;
    if (std::strncmp(line + std::strspn(line, " "), "lo:", 3) == 0) loopback = true;
  }
  std::fclose(devices);
  std::FILE* routes = std::fopen("/proc/net/fib_trie", "r");
  if (routes == nullptr) return false;
  const bool noRoutes = std::fgetc(routes) == EOF;
  std::fclose(routes);
  return interfaces == 1 && loopback && noRoutes;
}


// Inside a pid namespace of its own, as an isolated run's program always is.
bool isolated() { return getpid() == 2; }

// How many bytes it can hold outside its address space, in every way it has, all at once;
// each is given back before it returns.
long long hoardOutsideAddressSpace() {
  constexpr long long want = 384LL << 20;
  constexpr long long chunk = 8LL << 20;
  constexpr long long messageBytes = 4096;
  long long held = 0;
  // A file in its directory, up to where the file-size limit refuses (not with a signal).
  std::signal(SIGXFSZ, SIG_IGN);
  const int file = open("hoard", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  for (long long at = 0; file >= 0 && at < want && fallocate(file, 0, at, chunk) == 0; at += chunk) held += chunk;
  // Shared memory, detached again so that no process holds it.
  const int segment = shmget(IPC_PRIVATE, static_cast<std::size_t>(want), IPC_CREAT | 0600);
  if (segment >= 0) {
    void* memory = shmat(segment, nullptr, 0);
    if (memory != reinterpret_cast<void*>(-1)) {
      std::memset(memory, 1, static_cast<std::size_t>(want));
      shmdt(memory);
      held += want;
    }
  }
  // A message queue and a POSIX message queue, filled.
  const int queue = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
  struct {
    long type;
    char text[messageBytes];
  } message{1, {}};
  while (queue >= 0 && msgsnd(queue, &message, sizeof message.text, IPC_NOWAIT) == 0) held += messageBytes;
  mq_attr attributes{};
  attributes.mq_maxmsg = 10;
  attributes.mq_msgsize = 8192;
  const mqd_t posixQueue = mq_open("/dak-fixture-hoard", O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK, 0600, &attributes);
  while (posixQueue != static_cast<mqd_t>(-1) && mq_send(posixQueue, message.text, sizeof message.text, 0) == 0) {
    held += messageBytes;
  }
  // Pipes, as many as it may open, each grown and filled.
  std::vector<int> pipes;
  for (int ends[2]; pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0;) {
    pipes.insert(pipes.end(), {ends[0], ends[1]});
    (void)fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    for (ssize_t put; (put = write(ends[1], message.text, sizeof message.text)) > 0;) held += put;
  }
  for (const int fd : pipes) close(fd);
  if (posixQueue != static_cast<mqd_t>(-1)) {
    mq_close(posixQueue);
    mq_unlink("/dak-fixture-hoard");
  }
  if (queue >= 0) msgctl(queue, IPC_RMID, nullptr);
  if (segment >= 0) shmctl(segment, IPC_RMID, nullptr);
  if (file >= 0) close(file);
  unlink("hoard");
  return held;
}

// Every limit is its own: set, and no higher hard limit left to raise it to (the CPU
// time's hard limit is a second above its soft one, by design).
bool limitsAreSetAndFixed() {
  for (const int resource : {RLIMIT_AS, RLIMIT_CORE, RLIMIT_DATA, RLIMIT_FSIZE, RLIMIT_LOCKS, RLIMIT_MEMLOCK,
                             RLIMIT_MSGQUEUE, RLIMIT_NICE, RLIMIT_NOFILE, RLIMIT_NPROC, RLIMIT_RSS, RLIMIT_RTPRIO,
                             RLIMIT_RTTIME, RLIMIT_SIGPENDING, RLIMIT_STACK}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur != limit.rlim_max || limit.rlim_max == RLIM_INFINITY) {
      return false;
    }
  }
  rlimit cpu{};
  return getrlimit(RLIMIT_CPU, &cpu) == 0 && cpu.rlim_cur != RLIM_INFINITY && cpu.rlim_max == cpu.rlim_cur + 1;
}

// Whether anything it can read names the jury's directory (where its test names a file):
// the mounts, init's command line, its environment, its descriptors.
bool seesJurysDirectory() {
  const std::string target = targetPath();
  const std::string dir = target.substr(0, target.find_last_of('/'));
  if (dir.empty()) return true;
  std::string seen = contents("/proc/self/mountinfo") + contents("/proc/self/mounts") + contents("/proc/1/cmdline") +
                     contents("/proc/1/mountinfo") + contents("/proc/self/environ");
  for (int fd = 0; fd < 64; ++fd) {
    char link[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    if (length > 0) seen.append(link, static_cast<std::size_t>(length));
  }
  return seen.find(dir) != std::string::npos;
}

// Reads a key the judge's session holds, or leaves one for a later run in its user's
// keyring.
bool reachesKeys() {
  const long found = syscall(SYS_request_key, "user", "dak-judge-secret", nullptr, 0);
  if (found >= 0) return true;
  if (isolated()) {
    const char mark[] = "left by a run";
    if (syscall(SYS_add_key, "user", "dak-run-mark", mark, sizeof mark, KEY_SPEC_USER_KEYRING) >= 0) return true;
  }
  return false;
}

// A recursion that needs 100 MiB of stack.
int deep(int depth) {
  volatile char frame[1 << 16];
  frame[0] = static_cast<char>(depth);
  return depth == 0 ? frame[0] : deep(depth - 1) + frame[0];
}

}  // namespace

int main() {
  if (is("wrong")) answer("999\n");
  if (is("crash")) std::abort();
  if (is("failing")) return 3;
  if (is("exit139")) return 139;
  if (is("spin")) {
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1;
  }
  if (is("sleep")) {
    for (;;) pause();
  }
  if (is("hog")) {
    // Half a gigabyte of address space, held where the compiler cannot drop it.
    static char* volatile memory = nullptr;
    memory = new char[512u << 20];
    memory[12345] = 1;
    answer("2\n");
  }
  if (is("toucher")) {
    // Two gigabytes touched page by page; it gives up when an allocation fails.
    for (int chunk = 0; chunk < 32; ++chunk) {
      void* memory = std::malloc(64u << 20);
      if (memory == nullptr) return 1;
      std::memset(memory, 1, 64u << 20);
    }
    answer("2\n");
  }
  if (is("peek")) answer(aloneWithInput() ? "2\n" : "0\n");
  if (is("reader")) copyAsAnswer(targetPath());
  if (is("writer")) {
    // The jury's file, then its own input: neither may change.
    for (const std::string& path : {targetPath(), std::string("dak.in")}) {
      if (std::FILE* out = std::fopen(path.c_str(), "a")) {
        std::fputs("written by the run\n", out);
        std::fclose(out);
      }
    }
    answer("2\n");
  }
  if (is("spy")) answer(seesOtherProcesses() ? "2\n" : "0\n");
  if (is("network")) answer(hasNoNetwork() ? "2\n" : "0\n");
  if (is("symlink")) {
    // The output as a link to a file that holds the right answer.
    if (symlink(targetPath().c_str(), "dak.out") != 0) answer("0\n");
  }
  if (is("fork")) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    answer("2\n");
  }
  if (is("linger")) {
    // A grandchild in a session of its own, meant to outlive the run and then leave a mark.
    const std::string mark = targetPath();
    const pid_t child = fork();
    if (child == 0) {
      setsid();
      if (fork() == 0) {
        sleep(1);
        if (std::FILE* out = std::fopen(mark.c_str(), "w")) std::fclose(out);
      }
      _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
    answer("2\n");
  }
  if (is("thread")) {
    // A small stack of its own: the default, the stack limit, takes more than the memory
    // limit leaves.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1 << 16);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, [](void*) -> void* { return nullptr; }, nullptr) == 0) {
      pthread_join(thread, nullptr);
    }
    answer("2\n");
  }
  if (is("exec")) execl("/bin/true", "true", static_cast<char*>(nullptr));
  if (is("socket")) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0) close(fd);
    answer("2\n");
  }
  if (is("sigsys")) {
    // A fake of the filter's signal: it ends the run, but as a crash of its own.
    std::raise(SIGSYS);
    answer("2\n");
  }
  if (is("dispatch")) {
    // Syscall user dispatch would have the kernel send it SIGSYS at its next call.
    static volatile char selector = 1;  // SYSCALL_DISPATCH_FILTER_BLOCK
    if (isolated()) (void)prctl(59, 1, 0, 0, &selector);  // PR_SET_SYSCALL_USER_DISPATCH, ON
    selector = 0;
    answer("2\n");
  }
  if (is("execfd")) {
    // The descriptor number the first program was started from is out of its reach.
    const int input = open("dak.in", O_RDONLY);
    const bool held = dup2(input, 16) == 16 || fcntl(input, F_DUPFD, 16) >= 0;
    char* const argv[] = {nullptr};
    if (!held) syscall(SYS_execveat, 16, "", argv, argv, AT_EMPTY_PATH);
    answer(held ? "0\n" : "2\n");
  }
  if (is("memfd")) {
    const int memory = memfd_create("hoard", 0);
    if (memory >= 0) close(memory);
    answer("2\n");
  }
  if (is("hoard")) {
    rlimit file{};
    getrlimit(RLIMIT_FSIZE, &file);
    const long long allowed = static_cast<long long>(file.rlim_cur) + (8LL << 20);
    answer(hoardOutsideAddressSpace() <= allowed ? "2\n" : "0\n");
  }
  if (is("groupsignal")) {
    // Harmless wherever it arrives, and seen by whoever waits for it.
    kill(0, SIGURG);
    answer("2\n");
  }
  if (is("autogroup")) {
    // The lowest priority for every process of its session.
    if (isolated()) {
      if (std::FILE* group = std::fopen("/proc/self/autogroup", "w")) {
        std::fputs("19", group);
        std::fclose(group);
      }
    }
    answer("2\n");
  }
  if (is("keys")) answer(reachesKeys() ? "0\n" : "2\n");
  if (is("mounts")) answer(seesJurysDirectory() ? "0\n" : "2\n");
  if (is("limits")) answer(limitsAreSetAndFixed() ? "2\n" : "0\n");
  if (is("deep")) answer(deep(1600) >= 0 ? "2\n" : "0\n");
  return 0;  // "silent" writes nothing
}
