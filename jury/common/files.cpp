/*
 * Makes self-removing temporary directories and reads or writes whole files. A replacement is
 * written to a temporary file next to the target, closed, and then renamed over it;
 * checkReplaceable tries only the creation step of that path. Failed writes throw
 * std::runtime_error, while a failed read gives an empty optional.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dak::jury {

FreshDir::FreshDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("cannot make a temporary directory: ") +
                             std::strerror(errno));
  }
  path_ = pattern;
}

FreshDir::~FreshDir() {
  // The error_code overload reports a failed removal without throwing, since an exception leaving
  // a destructor would terminate the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// work_ is built from scratch_, which must therefore stay declared before it.
RunDir::RunDir(const std::string& prefix) : scratch_(prefix), work_(scratch_.path() / "work") {
  std::filesystem::create_directory(work_);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

void writeWholeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closing flushes the buffered bytes, so a full disk may show only here; the test has to come
  // after it.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file, const std::string& what,
                              int error) {
  throw std::runtime_error("cannot write " + what + " " + file.string() + ": " +
                           std::strerror(error));
}

// A new file beside `file`, open for writing; its name is put in `name`.
int openBeside(const std::filesystem::path& file, const std::string& what, std::string& name) {
  std::error_code unknown;
  if (std::filesystem::is_directory(file, unknown)) cannotWrite(file, what, EISDIR);
  // Staying in the target's directory keeps both names on one file system, which rename needs.
  name = file.string() + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) cannotWrite(file, what, errno);
  return fd;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so the caller is given a definite reason.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    // write may take only part of the text; the next pass continues from there.
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void checkReplaceable(const std::filesystem::path& file, const std::string& what) {
  std::string name;
  close(openBeside(file, what, name));
  unlink(name.c_str());
}

void replaceWholeFile(const std::filesystem::path& file, const std::string& text,
                      const std::string& what) {
  std::string name;
  const int fd = openBeside(file, what, name);
  int error = 0;
  // Readable by everyone, as a file written with the usual umask is.
  if (fchmod(fd, 0644) != 0 || !writeAll(fd, text)) error = errno;
  // The descriptor is closed even after a failure, but the first error is the one kept, and any
  // error prevents the rename.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(name.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(name.c_str());
    cannotWrite(file, what, error);
  }
}

}  // namespace dak::jury
