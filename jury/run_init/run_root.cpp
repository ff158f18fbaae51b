#include "run_root.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "init_failure.h"
#include "run_protocol.h"
#include "whole_copy.h"

namespace dak::jury::run {
namespace {

// Room beside the files the root and the run's directory hold.
constexpr long long spareBytes = 1 << 20;

long long fileSize(int fd, const char* what) {
  struct stat status {};
  if (fstat(fd, &status) != 0) throw systemFailure(std::string("read the size of the ") + what);
  if (!S_ISREG(status.st_mode)) throw InitFailure(std::string("the ") + what + " is not a regular file");
  return status.st_size;
}

// The flags of the mount that holds `path` that a bind of it inside a user namespace must
// keep (the kernel refuses to drop them there).
unsigned long keptMountFlags(const char* path) {
  struct statvfs status {};
  if (statvfs(path, &status) != 0) return 0;
  unsigned long flags = 0;
  if ((status.f_flag & ST_NOEXEC) != 0) flags |= MS_NOEXEC;
  if ((status.f_flag & ST_NOATIME) != 0) flags |= MS_NOATIME;
  if ((status.f_flag & ST_NODIRATIME) != 0) flags |= MS_NODIRATIME;
  if ((status.f_flag & ST_RELATIME) != 0) flags |= MS_RELATIME;
  return flags;
}

void bindReadOnly(const char* source, const char* target) {
  if (mount(source, target, nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, target, nullptr,
            MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | keptMountFlags(source), nullptr) != 0) {
    throw systemFailure(std::string("bind ") + source + " read-only into the run's root");
  }
}

void makeFile(const char* path, mode_t mode) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0 || close(fd) != 0) throw systemFailure(std::string("make ") + path + " in the run's root");
}

// The whole of `from` as the new file `path`, copied in the kernel.
void copyInto(int from, long long size, const char* path, mode_t mode, const char* what) {
  const int to = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (to < 0) throw systemFailure(std::string("make the run's copy of the ") + what);
  copyWhole(to, from, size, std::string("copy the ") + what + " into the run");
  // The mode again: the umask may have taken bits from it.
  if (fchmod(to, mode) != 0 || close(to) != 0) throw systemFailure(std::string("close the run's copy of the ") + what);
}

void mountTmpfs(const char* target, const std::string& options, unsigned long flags, const char* what) {
  if (mount("tmpfs", target, "tmpfs", flags, options.c_str()) != 0) throw systemFailure("mount " + std::string(what));
}

}  // namespace

void buildSkeleton(const std::string& root) {
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) throw systemFailure("make the run's mounts private");

  // The links of a merged /usr (bin -> usr/bin and the like) are read before the root
  // covers anything.
  std::string links[6][2];
  int linkCount = 0;
  for (const char* name : {"bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
    char target[PATH_MAX];
    const ssize_t length = readlink((std::string("/") + name).c_str(), target, sizeof target - 1);
    if (length > 0) {
      links[linkCount][0] = name;
      links[linkCount][1] = std::string(target, static_cast<std::size_t>(length));
      ++linkCount;
    }
  }

  mountTmpfs(root.c_str(), "size=" + std::to_string(spareBytes) + ",nr_inodes=64,mode=755", MS_NOSUID | MS_NODEV,
             "a tmpfs as the run's root");
  if (chdir(root.c_str()) != 0) throw systemFailure("enter the run's root");
  for (const char* dir : {"usr", "dev", "box", "prog", "proc"}) {
    if (mkdir(dir, 0755) != 0) throw systemFailure(std::string("make /") + dir + " in the run's root");
  }
  for (int i = 0; i < linkCount; ++i) {
    if (symlink(links[i][1].c_str(), links[i][0].c_str()) != 0) throw systemFailure("make /" + links[i][0] + " in the run's root");
  }
  for (const std::string_view dir : systemDirs) {
    const std::string source(dir);
    struct stat status {};
    if (lstat(source.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    const std::string target = source.substr(1);
    if (mkdir(target.c_str(), 0755) != 0) throw systemFailure("make " + source + " in the run's root");
    bindReadOnly(source.c_str(), target.c_str());
  }
  for (const char* device : {"/dev/null", "/dev/zero", "/dev/urandom"}) {
    makeFile(device + 1, 0666);
    if (mount(device, device + 1, nullptr, MS_BIND, nullptr) != 0) {
      throw systemFailure(std::string("bind ") + device + " into the run's root");
    }
  }
}

void enterRoot() {
  // Read-only for good, then the only root: the machine's own is gone.
  if (mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    throw systemFailure("make the run's root read-only");
  }
  if (syscall(SYS_pivot_root, ".", ".") != 0 || umount2(".", MNT_DETACH) != 0 || chdir("/") != 0) {
    throw systemFailure("make the run's root its root (pivot_root)");
  }
}

void finishRoot(const InitOptions& options, int input, int program) {
  const long long inputBytes = fileSize(input, "test");
  const long long programBytes = fileSize(program, "program");
  // The run's directory holds the test, its output and whatever else it writes: the test's
  // size, the output limit and a little more. Large pages make the test's copy cheap.
  const long long outputBytes = options.limits.fileBytes > 0 ? options.limits.fileBytes : 64LL << 20;
  const uid_t owner = options.user.value_or(0);
  const std::string boxOptions = "size=" + std::to_string(inputBytes + outputBytes + spareBytes) +
                                 ",nr_inodes=64,mode=0700,uid=" + std::to_string(owner) +
                                 ",gid=" + std::to_string(owner);
  // Paths inside the root, which is the working directory whether or not it is the root yet.
  const char* const box = boxDir + 1;
  const char* const programs = programDir + 1;
  if (mount("tmpfs", box, "tmpfs", MS_NOSUID | MS_NODEV, (boxOptions + ",huge=within_size").c_str()) != 0) {
    mountTmpfs(box, boxOptions, MS_NOSUID | MS_NODEV, "the run's directory /box");
  }
  copyInto(input, inputBytes, (std::string(box) + "/" + options.inputName).c_str(), 0444, "test");
  // The program in a tmpfs of its own, read-only once it is there.
  mountTmpfs(programs, "size=" + std::to_string(programBytes + spareBytes) + ",nr_inodes=4,mode=755",
             MS_NOSUID | MS_NODEV, "the program's directory /prog");
  copyInto(program, programBytes, programPath + 1, 0555, "program");
  if (mount(nullptr, programs, nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    throw systemFailure("make the program's directory read-only");
  }
  // A copy of the jury's files inside a system directory (an install under /usr/lib, say)
  // is covered by an empty directory.
  if (!options.hide.empty() && inSystemDirs(options.hide)) {
    struct stat status {};
    const std::string covered = options.hide.substr(1);
    if (stat(covered.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      mountTmpfs(covered.c_str(), "size=4k,nr_inodes=1,mode=000", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                 "an empty directory over the tests");
    }
  }
  // Only its own processes are seen, and of init nothing.
  if (mount("proc", "proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0) {
    throw systemFailure("mount /proc in the run's root");
  }
  (void)sethostname("box", 3);
}

}  // namespace dak::jury::run
