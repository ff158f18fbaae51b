// dak_run_init: pid 1 of an isolated run. It builds the run's root, starts the solution,
// watches it, ends everything else, copies the output out and reports on descriptor 3. A
// small static program, so that a run holds nothing of the judge's: not its memory, nor
// its session, signals or limits.
//
// The judge keeps one started with --serve for each of its threads: it forks every run's
// init in the run's fresh namespaces on request (run_server.cpp), so that a run costs no
// exec of init. Started with the options of one run instead, it is that run's init (run
// it under `unshare --fork --pid ...`, see docs/isolation.md).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "init_options.h"
#include "run_once.h"
#include "run_protocol.h"
#include "run_server.h"
#include "start_steps.h"

int main(int argc, char** argv) {
  using namespace dak::jury::run;
  // Whatever the judge's thread had ignored or blocked is not init's.
  dak::jury::resetSignals();
  // The standard streams, which the judge does not hand over, go nowhere.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(initUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("dak_run_init (" DAK_PACKAGE ") " DAK_VERSION);
    return 0;
  }
  if (fcntl(reportFd, F_GETFD) < 0) {
    std::fputs("dak_run_init: no report descriptor 3 (see --help)\n", stderr);
    return 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "--serve") == 0) return serveRuns(reportFd);
  std::optional<InitOptions> options;
  std::string refusal;
  try {
    options = parseInitOptions(argc, argv);
  } catch (const std::exception& error) {
    refusal = error.what();
  }
  return reportRun(options ? &*options : nullptr, refusal, false);
}
