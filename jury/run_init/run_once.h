// One isolated run, made by init as pid 1 of the run's namespaces: the root, the solution,
// its end, the output copied out, and the report on reportFd.
#pragma once

#include <string>

#include "init_options.h"
#include "run_protocol.h"

namespace dak::jury::run {

// Makes the run, in the root's skeleton that the server has built or in one of its own;
// throws InitFailure naming the step that failed.
InitReport runOnce(const InitOptions& options, bool inSkeleton);

// Makes the run (or, with no options, refuses it for `refusal`) and writes the report;
// the exit status of init: 0 when the run was made.
int reportRun(const InitOptions* options, const std::string& refusal, bool inSkeleton);

}  // namespace dak::jury::run
