/*
 * Replaces the report page through a temporary file, so that the old page stays until the new one
 * is complete. openBeside creates that file for both public functions: checkReportWritable removes
 * it at once, and writeReport fills it and renames it. Failures end in cannotWrite, which throws.
 */
#include "report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace dak::jury {
namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file, int error) {
  throw std::runtime_error("cannot write the report " + file.string() + ": " +
                           std::strerror(error));
}

// A new file beside `file`, open for writing; its name is put in `name`.
int openBeside(const std::filesystem::path& file, std::string& name) {
  std::error_code unknown;
  // Creating a file beside a directory would succeed and only the final rename would fail, so a
  // directory is refused here, in time for the early check.
  if (std::filesystem::is_directory(file, unknown)) cannotWrite(file, EISDIR);
  // Staying in the same directory keeps the rename within one file system, where it replaces the
  // target in one step.
  name = file.string() + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) cannotWrite(file, errno);
  return fd;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so each pass continues from what is done.
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, and the caller reports errno.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void checkReportWritable(const std::filesystem::path& file) {
  std::string name;
  close(openBeside(file, name));
  unlink(name.c_str());
}

void writeReport(const std::filesystem::path& file, const std::string& page) {
  std::string name;
  const int fd = openBeside(file, name);
  int error = 0;
  // Readable by everyone, as a page written with the usual umask is.
  if (fchmod(fd, 0644) != 0 || !writeAll(fd, page)) error = errno;
  // Closing can report a delayed write error, so it is checked before the rename; an earlier error
  // is kept, as it is the cause.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(name.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(name.c_str());
    cannotWrite(file, error);
  }
}

}  // namespace dak::jury
