// The system-call filter of an isolated run, as the contest system applies it: a new
// process or thread, a second program, a socket, tracing or another process's memory, a
// namespace change end the run with SIGSYS; a program can neither send itself SIGSYS nor
// install a filter of its own, so that a run ended by SIGSYS was ended by this filter.
#pragma once

#include <linux/filter.h>

#include <string>

namespace dak::jury {

// The filter as a BPF program ready for prctl(PR_SET_SECCOMP), built once per process.
// `execPath` is the one buffer whose address the run's single permitted execve passes:
// any execve with another path pointer, as a program's own would be, ends the run.
// Throws std::runtime_error when it cannot be built.
const sock_fprog& syscallFilter();

// The buffer the child copies its program's path into before its execve.
inline constexpr std::size_t execPathSize = 4096;
extern char execPath[execPathSize];

}  // namespace dak::jury
