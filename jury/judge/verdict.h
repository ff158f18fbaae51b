// The contest system's status codes for one run on one test.
#pragma once

#include <optional>
#include <string>

namespace dak::jury {

enum class Verdict : int {
  Ok = 0,
  RuntimeError = 2,
  TimeLimit = 3,
  PresentationError = 4,
  WrongAnswer = 5,
  CheckFailed = 6,
  MemoryLimit = 12,
  SecurityViolation = 13,  // the run made a system call that the contest system forbids
};

// The short names of the contest system: OK, RT, TL, PE, WA, CF, ML, SE.
std::string verdictName(Verdict verdict);
std::optional<Verdict> verdictFromName(const std::string& name);

// Which of two failures a group shows as its worst: a failure of the jury's own first,
// then forbidden calls, crashes, limits, and wrong output last.
bool worse(Verdict left, Verdict right);

}  // namespace dak::jury
