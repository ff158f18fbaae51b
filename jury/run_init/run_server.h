// Init as a server: one for each of the judge's threads, started once, that forks the init
// of every run in the run's fresh namespaces from its own small, unchanging memory. A
// request is a run's options (init's command line, each argument ended by a NUL) with the
// descriptors of its report, output copy, error copy and, as root, the network namespace
// to join. The server answers with the pid of the run's init, or minus the errno of a
// failed fork; the run's report goes on the run's own descriptor.
#pragma once

#include "run_protocol.h"

namespace dak::jury::run {

// Serves the requests that come on `socket` until it closes; the exit status.
int serveRuns(int socket);

}  // namespace dak::jury::run
