// The system calls an isolated run may not make, as the contest system forbids them, and
// those it is refused so that it can hold nothing outside its address space, reach no key,
// and fake no verdict.
#pragma once

#include <seccomp.h>

#include <cstdint>
#include <vector>

namespace dak::jury::run {

struct SyscallRule {
  const char* name;
  std::uint32_t action;  // a libseccomp action
  std::vector<scmp_arg_cmp> args;
};

// A forbidden call stops the run there and tells init which call it was: the verdict comes
// from init's record, never from a signal the program could raise itself.
inline constexpr std::uint32_t forbidden = SCMP_ACT_NOTIFY;

std::vector<SyscallRule> syscallRules();

}  // namespace dak::jury::run
