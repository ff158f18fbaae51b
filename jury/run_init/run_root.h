// The run's own root, built by init in its private mounts: a small read-only tmpfs that
// holds the system directories (read-only), /dev/null, /dev/zero, /dev/urandom, /proc
// showing only the run's own processes, the program as /prog/solution, and /box, the
// run's writable directory, with a copy of the test. Nothing in it names a file of the
// jury's: the test and the program are copies, not binds.
#pragma once

#include <sys/types.h>

#include "init_options.h"

namespace dak::jury::run {

// Builds the root and makes it init's root. `input` and `program` are open descriptors of
// the test and the program. Throws InitFailure naming the step that failed.
void buildRoot(const InitOptions& options, int input, int program);

}  // namespace dak::jury::run
