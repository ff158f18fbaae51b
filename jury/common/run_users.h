// The users isolated runs run as when the judge runs as root: one per run at a time, never
// one of the machine's accounts, and never the same for two runs at once, even of two
// judges (or stress and mutants) on one machine.
#pragma once

#include <sys/types.h>

namespace dak::jury {

// Holds one run user from construction to destruction. Throws std::runtime_error when
// none can be locked.
class RunUser {
 public:
  RunUser();
  ~RunUser();
  RunUser(const RunUser&) = delete;
  RunUser& operator=(const RunUser&) = delete;

  uid_t id() const { return user_; }

 private:
  uid_t user_;
  int lock_;  // the lock file held for it, against other processes
};

}  // namespace dak::jury
