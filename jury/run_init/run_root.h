// The run's own root, built by init in its private mounts: a small read-only tmpfs that
// holds the system directories (read-only), /dev/null, /dev/zero, /dev/urandom, /proc
// showing only the run's own processes, the program as /prog/solution, and /box, the
// run's writable directory, with a copy of the test. Nothing in it names a file of the
// jury's: the test and the program are copies, not binds.
#pragma once

#include <sys/types.h>

#include <string>

#include "init_options.h"

namespace dak::jury::run {

// The part of the root every run shares: the system directories read-only, the devices,
// the empty directories the run's own mounts go on. Built in a fresh mount namespace on
// the directory `root`, which becomes the working directory. Each of these throws
// InitFailure naming the step that failed.
void buildSkeleton(const std::string& root);

// Makes the root (the working directory) read-only and the process's root: the machine's
// own goes.
void enterRoot();

// The run's own part, in the root that is the working directory (a copy of the run
// server's, or one of its own): /box with the test, /prog with the program, /proc.
// `input` and `program` are open descriptors of the test and the program. In a user
// namespace this comes before enterRoot: a new /proc may be mounted there only while the
// machine's is in sight.
void finishRoot(const InitOptions& options, int input, int program);

}  // namespace dak::jury::run
