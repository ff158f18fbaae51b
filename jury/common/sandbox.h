// Runs one program the way a contest system runs a submission: a fresh process started
// with an argument vector (never through a shell), in a given directory, with its standard
// streams on given files and its limits set in the child before the program starts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dak::jury {

struct RunLimits {
  double cpuSeconds = 0;      // the child is stopped after this much CPU time; 0: no limit
                              // (exactly, isolated; at the next whole second, plain)
  double wallSeconds = 0;     // and after this much real time, by the parent; 0: no limit
  long long memoryBytes = 0;  // its address space; 0: no limit
  long long fileBytes = 0;    // the largest file it may write; 0: no limit
};

struct RunRequest {
  std::string program;
  std::vector<std::string> args;
  std::filesystem::path workDir;
  std::filesystem::path stdinPath = "/dev/null";
  std::filesystem::path stdoutPath = "/dev/null";
  std::filesystem::path stderrPath = "/dev/null";
  RunLimits limits;
};

struct RunResult {
  bool exited = false;    // ended through exit; otherwise by a signal
  int exitCode = 0;       // when exited
  int signal = 0;         // when not exited
  bool wallKilled = false;  // the parent stopped it at the wall-clock limit
  bool cpuKilled = false;   // an isolated run's init stopped it at its CPU-time limit
  std::string forbiddenCall;  // the forbidden system call an isolated run was ended at:
                              // "fork", "socket", ...; empty when none
  double cpuSeconds = 0;    // user and system time
  double wallSeconds = 0;   // on the steady clock, from just before the fork until reaped
  long long peakResidentBytes = 0;

  bool succeeded() const { return exited && exitCode == 0; }
  bool filtered() const { return !forbiddenCall.empty(); }
};

// How the run ended, in words: "exited with status 3", "was ended by signal 11 (SIGSEGV)",
// "was stopped at the wall-clock limit", "was ended at a forbidden system call (fork)".
std::string describeEnd(const RunResult& result);

// Throws std::runtime_error when the program cannot be started at all (not found, not
// executable, a stream file that cannot be opened).
RunResult runLimited(const RunRequest& request);

}  // namespace dak::jury
