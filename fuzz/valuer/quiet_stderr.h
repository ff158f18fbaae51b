// The valuer's classes write their messages to standard error, which would flood
// libFuzzer's own report. Adding -close_fd_mask=2 to the fuzzer's flags sends them to the
// null device while libFuzzer and the sanitizers keep a copy of standard error for
// themselves. The messages are checked byte for byte by the unit tests instead.
#pragma once

#include <vector>

inline void silenceTargetStderr(int* argc, char*** argv) {
  static char closeStderr[] = "-close_fd_mask=2";
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.push_back(closeStderr);
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
}
