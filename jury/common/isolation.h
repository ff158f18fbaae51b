// An isolated run of a solution, as the contest system runs a submission, sharing nothing
// with the judge: fresh mount, pid, IPC, UTS, network and cgroup namespaces; a root of its
// own that holds the system directories read-only, /dev/null, /dev/zero, /dev/urandom, a
// copy of the program, and a small directory /box with a copy of the test as the input
// file; an unprivileged user with no capabilities; a session and keyring of its own; every
// limit set; the system-call filter. dak_run_init (jury/run_init), forked for each run by
// the run server of the judge's thread, is pid 1 there: it starts the solution, stops it
// at a forbidden call or the wall-clock limit, reaps it (its exact status and resource
// use), ends whatever is left, and copies the output file out when it is a regular file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sandbox.h"

namespace dak::jury {

struct IsolatedRequest {
  std::string program;                // an executable file; its name is the run's argv[0]
  std::filesystem::path input;        // shown as /box/<inputName>, read-only
  std::string inputName;
  std::string outputName;             // the file in /box that is taken as the output
  std::size_t errorBytes = 0;         // how much of the run's standard error is kept
  RunLimits limits;
};

struct IsolatedRun {
  RunResult result;
  std::optional<std::string> output;  // the output file, when the run left it as a regular file
  std::string errorOutput;            // the first errorBytes of its standard error
};

// Throws std::runtime_error, naming the step and what it worked on, when the run cannot
// be set up or the program cannot be started.
IsolatedRun runIsolated(const IsolatedRequest& request);

// Why this machine cannot isolate runs (not root and no user namespaces, say), or
// nothing when it can; found once by one isolated run of a trivial system program.
std::optional<std::string> isolationUnavailable();

// Why `program` cannot be run as a solution, or nothing: it must be an executable regular
// file the judge can read, either a compiled program or a script whose "#!" interpreter
// lies in the system directories a run sees, and is not env.
std::optional<std::string> unrunnable(const std::string& program);

}  // namespace dak::jury
