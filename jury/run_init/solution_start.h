// The solution's own process, pid 2 of the run: a session of its own, a fresh empty
// session keyring, its user (or, in a user namespace, no capabilities), every limit, the
// system-call filter, then its program.
#pragma once

#include "init_options.h"

namespace dak::jury::run {

struct StartedSolution {
  int pid = -1;
  int pidFd = -1;     // readable when it has ended
  int listener = -1;  // the filter's: readable when it makes a forbidden call
};

// Starts the program at programPath in /box, its standard input and output /dev/null and
// its standard error `errorFd`; returns once the program runs. Throws InitFailure naming
// the step that failed.
StartedSolution startSolution(const InitOptions& options, int errorFd);

}  // namespace dak::jury::run
