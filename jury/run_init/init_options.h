// Init's command line: what the run is and the limits it gets. The judge starts init with
// it; a developer can too, inside fresh namespaces (see docs/isolation.md).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "sandbox.h"

namespace dak::jury::run {

struct InitOptions {
  std::string input;    // the test, copied into the run's directory as inputName; empty:
                        // the run server hands it over on inputFd
  std::string program;  // the program, copied into the run's root; empty: on programFd
  std::string programName;  // its argument 0: by default the name of `program`
  std::string inputName = "dak.in";
  std::string outputName = "dak.out";
  std::optional<uid_t> user;  // the user it runs as; none: in a user namespace, as its root
                              // without capabilities
  RunLimits limits;
  long long errorBytes = 64 << 10;  // how much of its standard error is kept
  bool joinNetwork = false;         // join the network namespace handed over as networkFd
  std::string hide;                 // a directory of the system's that the run must not see
  std::string root = "/tmp";        // where the run's root is built, in init's own mounts
};

// The options, or throws InitFailure naming the first argument that is wrong. A run the
// server makes is handed its test and program, and needs neither --input nor --program.
InitOptions parseInitOptions(int argc, char** argv, bool filesHandedOver = false);

inline constexpr const char* initUsage =
    "usage: dak_run_init --input FILE --program FILE [--program-name NAME] [--user UID]\n"
    "         [--input-name NAME] [--output-name NAME] [--cpu-seconds S] [--wall-seconds S]\n"
    "         [--memory-bytes N] [--file-bytes N] [--error-bytes N] [--join-network]\n"
    "         [--hide DIR] [--root DIR]\n"
    "   or: dak_run_init --serve | --help | --version\n"
    "  One run, as pid 1 of fresh mount, pid, IPC, UTS and network namespaces: the report\n"
    "  goes to descriptor 3, the output file to 4, the first bytes of standard error to 5.\n"
    "  With --serve, the judge's run server, its socket on descriptor 3.\n";

}  // namespace dak::jury::run
