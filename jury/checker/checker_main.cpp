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

#include "command_line.h"
#include "single_integer.h"

namespace {

using dak::jury::Content;
using dak::jury::SingleIntegerReader;

enum Status : int { Ok = 0, PresentationError = 4, WrongAnswer = 5, CheckFailed = 6 };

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

int finish(Status status, const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return status;
}

// Why a file that holds `content` in place of one integer is no answer, as a sentence
// about `what`.
std::string whyNot(const std::string& what, Content content, const SingleIntegerReader& reader) {
  switch (content) {
    case Content::NoToken: return what + " holds no integer";
    case Content::MoreThanOneToken: return what + " holds more than one token";
    case Content::NotAnInteger:
      return what + " holds \"" + reader.shownToken() + "\", which is not an integer";
    case Content::Unreadable: return what + " cannot be read";
    case Content::Integer: break;
  }
  return what + " holds an integer";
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
  SingleIntegerReader expected(answerFile.get());
  const File outputFile(std::fopen(outputPath.c_str(), "rb"));
  if (!outputFile) {
    const Content answer = expected.finish();
    if (answer != Content::Integer) {
      return finish(CheckFailed, "check failed: " + whyNot("the answer file", answer, expected));
    }
    return finish(PresentationError, "presentation error: there is no output file");
  }

  // Both files are read in step, so that integers of any length are compared without
  // holding either.
  SingleIntegerReader found(outputFile.get());
  bool sameDigits = true;
  for (;;) {
    const char want = expected.nextDigit();
    const char got = found.nextDigit();
    sameDigits = sameDigits && want == got;
    if (want == '\0' && got == '\0') break;
  }
  const Content answer = expected.finish();
  if (answer != Content::Integer) {
    return finish(CheckFailed, "check failed: " + whyNot("the answer file", answer, expected));
  }
  const Content output = found.finish();
  if (output == Content::Unreadable) {
    return finish(CheckFailed, "check failed: " + whyNot("the output file", output, found));
  }
  if (output != Content::Integer) {
    return finish(PresentationError, "presentation error: " + whyNot("the output", output, found));
  }
  if (!sameDigits || found.negative() != expected.negative()) {
    return finish(WrongAnswer, "wrong answer: the output holds " + found.shownValue() +
                                   ", the answer is " + expected.shownValue());
  }
  return finish(Ok, "ok: the output holds the answer " + found.shownValue());
}
