// A whole file copied in the kernel, for the copies init makes: the test and the program
// into the run, the run's output out to the judge.
#pragma once

#include <sys/sendfile.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

#include "init_failure.h"

namespace dak::jury::run {

// Copies the first `size` bytes of `from` to `to`. Throws InitFailure "cannot WHAT: why"
// when it cannot; a file that shrinks while it is copied fails with EIO.
inline void copyWhole(int to, int from, long long size, const std::string& what) {
  off_t offset = 0;
  while (offset < size) {
    const ssize_t done = sendfile(to, from, &offset, static_cast<std::size_t>(size - offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      throw systemFailure(what);
    }
  }
}

}  // namespace dak::jury::run
