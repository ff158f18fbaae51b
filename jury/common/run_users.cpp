#include "run_users.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

namespace dak::jury {
namespace {

constexpr uid_t firstRunUser = 1999900000;
constexpr int runUserCount = 256;

// Each user's lock file, held with flock while a run uses it: a process that ends, however
// it ends, lets its users go. Only root makes runs as these users, so the directory is
// root's own.
constexpr char lockDir[] = "/run/dak-run-users";

int lockDirFd() {
  static const int fd = [] {
    if (mkdir(lockDir, 0700) != 0 && errno != EEXIST) return -1;
    const int dir = open(lockDir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (dir >= 0 && (fstat(dir, &status) != 0 || status.st_uid != 0 || (status.st_mode & 022) != 0)) {
      close(dir);
      return -1;
    }
    return dir;
  }();
  if (fd < 0) throw std::runtime_error(std::string("cannot use the run users' lock directory ") + lockDir);
  return fd;
}

// The users this process holds; a user another process holds is skipped.
class RunUserPool {
 public:
  // The slot taken and its lock file.
  std::pair<int, int> take() {
    const int dir = lockDirFd();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      for (int i = 0; i < runUserCount; ++i) {
        const auto slot = static_cast<std::size_t>((next_ + i) % runUserCount);
        if (inUse_[slot]) continue;
        const std::string name = std::to_string(firstRunUser + static_cast<uid_t>(slot));
        const int file = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) throw std::runtime_error("cannot open the lock of run user " + name + ": " + std::strerror(errno));
        if (flock(file, LOCK_EX | LOCK_NB) == 0) {
          inUse_[slot] = true;
          next_ = static_cast<int>(slot) + 1;
          return {static_cast<int>(slot), file};
        }
        close(file);
      }
      // All are held: wait for one of this process's, or look again shortly for another's.
      freed_.wait_for(lock, std::chrono::milliseconds(50));
    }
  }
  void give(int slot, int file) {
    close(file);  // the lock goes with it
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      inUse_[static_cast<std::size_t>(slot)] = false;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  std::array<bool, runUserCount> inUse_{};
  int next_ = 0;
};

RunUserPool pool;

}  // namespace

RunUser::RunUser() {
  const auto [slot, file] = pool.take();
  user_ = firstRunUser + static_cast<uid_t>(slot);
  lock_ = file;
}

RunUser::~RunUser() { pool.give(static_cast<int>(user_ - firstRunUser), lock_); }

}  // namespace dak::jury
