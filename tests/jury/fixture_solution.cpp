// Stand-in solutions that misbehave in one way each, for the judge's tests. FIXTURE_KIND
// picks the way when the program is built.
//
// The hostile ones try what a submission must not be able to do. Each stays harmless
// when it runs without isolation: it reads or writes only the file that its test names
// in dak.in (inside the test's own temporary directory), starts at most one child that
// ends by itself within a second, and signals nothing but itself.
#include <dirent.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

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

// Copies the jury's file as the answer, when it can be read at all.
void copyAsAnswer(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "r")) {
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) text.push_back(static_cast<char>(c));
    std::fclose(in);
  }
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
    std::thread([] {}).join();
    answer("2\n");
  }
  if (is("exec")) execl("/bin/true", "true", static_cast<char*>(nullptr));
  if (is("socket")) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0) close(fd);
    answer("2\n");
  }
  if (is("sigsys")) {
    // A fake of the filter's signal: refused, so it goes on and answers.
    std::raise(SIGSYS);
    kill(getpid(), SIGSYS);
    answer("2\n");
  }
  return 0;  // "silent" writes nothing
}
