// One input through a solution and the reference, each run as the judge runs a solution,
// and the judge's verdict on the solution's answer with the reference's as the answer.
#pragma once

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "judging.h"
#include "verdict.h"

namespace dak::jury {

// The reference could not answer a valid input: nothing can be compared with it.
class ReferenceFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Judging {
  std::string checker;
  JudgeLimits limits;
};

// The reference program with the answers it gave, so that an input is answered once
// however often it is compared: the survivors of a mutation run meet the same inputs.
class Reference {
 public:
  Reference(std::string program, Judging judging);
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  const std::string& program() const { return program_; }
  const Judging& judging() const { return judging_; }

  // The output file it leaves on the input `text`, which the file `input` holds; throws
  // ReferenceFailure when its run fails or leaves none.
  std::string answer(const std::string& text, const std::filesystem::path& input);

 private:
  std::string program_;
  Judging judging_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> answers_;
};

struct Comparison {
  Verdict verdict = Verdict::Ok;  // the judge's verdict on the solution; Ok: no difference
  std::string reason;             // the judge's reason, when it is not Ok
  std::string solutionOutput;     // what the solution left in its output file
  std::string referenceOutput;
};

// Runs `solution` and the reference on the input `text`.
Comparison compare(const std::string& solution, Reference& reference, const std::string& text);

// An output as the answer it gives: the text between its leading and trailing white space.
std::string shownAnswer(const std::string& output);

}  // namespace dak::jury
