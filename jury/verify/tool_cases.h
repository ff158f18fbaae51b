// The validator's and the checker's own cases, kept as data in jury/validator/cases/ and
// jury/checker/cases/: each directory's cases.txt lists the cases, one a line, and the
// files beside it hold their inputs. The unit tests and verify-jury-tools read them here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dak::jury {

// "NAME valid" or "NAME MESSAGE"; the input is NAME.dat.
struct ValidatorCase {
  std::string name;
  std::string input;
  bool valid = false;
  std::string message;  // what follows "FILE:" on standard error when not valid
};

// "NAME STATUS REASON"; the output is NAME.out, the answer NAME.ans, either may be missing.
struct CheckerCase {
  std::string name;
  std::optional<std::string> output;
  std::optional<std::string> answer;
  int status = 0;
  std::string reason;  // the one line on standard error
};

// The file the checker's cases all use as their input.
inline constexpr char checkerCaseInput[] = "input.dat";

// Both throw std::runtime_error naming the file and line of a malformed entry, a case file
// that cannot be read, a case listed twice, or a file in the directory no case names.
std::vector<ValidatorCase> readValidatorCases(const std::filesystem::path& dir);
std::vector<CheckerCase> readCheckerCases(const std::filesystem::path& dir);

}  // namespace dak::jury
