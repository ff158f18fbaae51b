// The checker's judgement of one output against the answer, apart from opening the files,
// so that the fuzz target can drive it with any bytes.
#pragma once

#include <cstdio>
#include <string>

namespace dak::jury {

// The contest system's statuses for a checked output.
enum CheckStatus : int { CheckOk = 0, CheckPresentationError = 4, CheckWrongAnswer = 5, CheckFailed = 6 };

struct CheckOutcome {
  CheckStatus status;
  std::string reason;  // one line, without its line break
};

// `output` is null when there is no output file. Both files are read to their end in
// constant memory, whatever they hold.
CheckOutcome checkOutput(std::FILE* output, std::FILE* answer);

}  // namespace dak::jury
