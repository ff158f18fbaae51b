// check: the problem's checker, in the contest system's convention.
//   check INPUT OUTPUT ANSWER
// OUTPUT must hold one integer, as ANSWER does: an optional minus sign and decimal digits
// of any number (leading zeros allowed, "-0" is 0), with white space of any length around
// it. Exit status 0 when the two integers are equal, 5 when they differ, 4 when OUTPUT
// does not hold exactly one integer, 6 when ANSWER does not or a file cannot be read; a
// one-line reason on standard error. INPUT is not needed: the answer is unique.
#include <cstdio>
#include <memory>
#include <string>

#include "check.h"

namespace {

using dak::jury::CheckFailed;

constexpr char usage[] =
    "usage: check INPUT OUTPUT ANSWER\n"
    "OUTPUT must hold one integer, as ANSWER does: an optional minus sign and decimal digits\n"
    "of any number (leading zeros allowed, -0 is 0), with white space of any length around\n"
    "it. Exit status 0 when the two are equal, 5 when they differ, 4 when OUTPUT does not\n"
    "hold exactly one integer, 6 when ANSWER does not or a file cannot be read.";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int finish(int status, const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return finish(CheckFailed, usage);
  }
  const File answerFile(std::fopen(argv[3], "rb"));
  if (!answerFile) {
    return finish(CheckFailed, std::string("check failed: the answer file ") + argv[3] +
                                   " cannot be opened");
  }
  // No output file is a presentation error, unless the answer itself is unusable.
  const File outputFile(std::fopen(argv[2], "rb"));
  const dak::jury::CheckOutcome outcome = dak::jury::checkOutput(outputFile.get(), answerFile.get());
  return finish(outcome.status, outcome.reason);
}
