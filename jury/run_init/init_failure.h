// Why init could not make the run: the step and the system's reason, in words.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace dak::jury::run {

struct InitFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The failure of a step that set errno: "cannot WHAT: reason".
inline InitFailure systemFailure(const std::string& what) {
  return InitFailure("cannot " + what + ": " + std::strerror(errno));
}

}  // namespace dak::jury::run
