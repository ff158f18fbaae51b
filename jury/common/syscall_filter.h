// The system-call filter of an isolated run, as the contest system applies it: a new
// process or thread, a second program, a socket, tracing or another process's memory, a
// namespace change end the run with SIGSYS; a program can neither send itself SIGSYS nor
// install a filter of its own, so that a run ended by SIGSYS was ended by this filter.
#pragma once

#include <linux/filter.h>

#include <string>

namespace dak::jury {

// The filter as a BPF program ready for prctl(PR_SET_SECCOMP), built once per process.
// `execPath` is the one string whose address the run's single permitted execve passes:
// any execve with another path pointer, as a program's own would be, ends the run.
// Throws std::runtime_error when it cannot be built.
const sock_fprog& syscallFilter();

// Where every run's program lies in its root, the same for every run, so that runs made at
// once in one memory never write it.
extern const char execPath[];

}  // namespace dak::jury
