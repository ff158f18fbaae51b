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
#include <vector>

#include "check.h"
#include "command_line.h"

namespace {

using dak::jury::CheckFailed;

constexpr char synopsis[] = "check INPUT OUTPUT ANSWER";
constexpr char rules[] =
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
  dak::jury::CommandLine commandLine("check", rules, synopsis);
  std::string inputPath;
  std::string outputPath;
  std::string answerPath;
  std::vector<std::string> more;
  commandLine.app.add_option("INPUT", inputPath, "the test (not read: the answer is unique)");
  commandLine.app.add_option("OUTPUT", outputPath, "the solution's output");
  const CLI::Option* answerGiven =
      commandLine.app.add_option("ANSWER", answerPath, "the jury's answer");
  // More files than three are the contest system's mistake, answered as a missing one is.
  commandLine.app.add_option("MORE", more)->group("");
  commandLine.parse(argc, argv);
  if (answerGiven->count() == 0 || !more.empty()) {
    return finish(CheckFailed, std::string("usage: ") + synopsis + "\n" + rules);
  }

  const File answerFile(std::fopen(answerPath.c_str(), "rb"));
  if (!answerFile) {
    return finish(CheckFailed, "check failed: the answer file " + answerPath + " cannot be opened");
  }
  // No output file is a presentation error, unless the answer itself is unusable.
  const File outputFile(std::fopen(outputPath.c_str(), "rb"));
  const dak::jury::CheckOutcome outcome = dak::jury::checkOutput(outputFile.get(), answerFile.get());
  return finish(outcome.status, outcome.reason);
}
