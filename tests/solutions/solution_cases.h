// Runs a solution program as the jury does: the real executable in a fresh directory
// holding dak.in, and what it must leave there, in its standard error and exit status.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "program_run.h"

namespace dak::testing {

struct Program {
  const char* name;
  const char* path;
};

inline void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

inline const char* const headerCheck =
    "N >= 1 && N <= nmax && C >= 1 && C <= inf && K >= 1 && K <= inf";
inline const char* const itemCheck = "a >= 0 && a <= inf && b >= 0 && b <= inf";

// The report the assertion facility writes for a failed check of `line` in `program`.
inline std::string assertionReport(const std::string& program, int line) {
  return program + ": " + program + ".cpp:" + std::to_string(line) +
         ": int main(): Assertion `" + (line == 27 ? headerCheck : itemCheck) + "' failed.\n";
}

struct SolutionRun {
  Outcome outcome;
  std::optional<std::string> answer;  // dak.out, or nothing when the program left none
};

// Runs `program` in a fresh directory; no dak.in at all when `input` is nothing.
inline SolutionRun solve(const Program& program, const std::optional<std::string>& input,
                 const RunLimits& limits = {}) {
  ScratchDir dir;
  if (input) {
    dir.write("dak.in", *input);
  }
  SolutionRun run;
  run.outcome = runProgram(program.path, {}, dir.path(), "", limits);
  run.answer = dir.read("dak.out");
  return run;
}

// What a run must leave: dak.out's bytes, standard error, and how the process ended.
struct Expected {
  std::string answer;
  std::string err;
  int exitStatus = 0;  // -1 when a signal ends the process
  int signal = 0;
};

inline Expected answers(const std::string& answer) { return {answer, "", 0, 0}; }

// A failed check ends the process abnormally and leaves dak.out existing and empty.
inline Expected failsCheck(const std::string& program, int line) {
  return {"", assertionReport(program, line), -1, SIGABRT};
}

// A run that gives up with a message leaves dak.out existing and empty.
inline Expected givesUp(const std::string& program, const std::string& message) {
  return {"", program + ": " + message, 1, 0};
}

inline void expectRun(const SolutionRun& run, const Expected& expected) {
  EXPECT_EQ(run.answer, expected.answer);
  EXPECT_EQ(run.outcome.err, expected.err);
  EXPECT_EQ(run.outcome.exitStatus, expected.exitStatus);
  EXPECT_EQ(run.outcome.signal, expected.signal);
  EXPECT_EQ(run.outcome.out, "");
}

}  // namespace dak::testing
