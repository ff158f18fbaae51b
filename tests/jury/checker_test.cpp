// The checker as the contest system runs it: check INPUT OUTPUT ANSWER, judged by its exit
// status and its one-line reason.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

struct CheckerCase {
  const char* name;
  std::optional<std::string> output;  // no output file when empty
  std::optional<std::string> answer;  // no answer file when empty
  int status;
  const char* reason;
};

void PrintTo(const CheckerCase& c, std::ostream* os) { *os << c.name; }

class CheckerTest : public testing::TestWithParam<CheckerCase> {};

TEST_P(CheckerTest, JudgesTheOutputAgainstTheAnswer) {
  const CheckerCase& c = GetParam();
  const ScratchDir dir;
  dir.write("input", "3 10 10\n4 3\n0 3\n9 0\n");
  if (c.output) dir.write("output", *c.output);
  if (c.answer) dir.write("answer", *c.answer);
  const auto outcome = runProgram(CHECKER_PATH, {"input", "output", "answer"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, c.status);
  EXPECT_EQ(outcome.err, std::string(c.reason) + "\n");
  EXPECT_EQ(outcome.out, "");
}

// More white space than any buffer a checker might hold, and integers longer than any
// machine word.
const std::string longWhiteSpace(2 << 20, ' ');
const std::string fiftyDigits = "12345678901234567890123456789012345678901234567890";
const std::string manyBytes(1000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckerTest,
    testing::Values(
        CheckerCase{"Same", "2\n", "2\n", 0, "ok: the output holds the answer 2"},
        CheckerCase{"NoNewline", "2", "2\n", 0, "ok: the output holds the answer 2"},
        CheckerCase{"WhiteSpaceAround", " \t\r\n\v\f2 \n\n", "2\n", 0,
                    "ok: the output holds the answer 2"},
        CheckerCase{"LeadingZeros", "002\n", "2\n", 0, "ok: the output holds the answer 2"},
        CheckerCase{"Zero", "0\n", "0\n", 0, "ok: the output holds the answer 0"},
        CheckerCase{"NegativeZero", "-0\n", "0\n", 0, "ok: the output holds the answer 0"},
        CheckerCase{"NegativeZeros", "-000\n", "00\n", 0, "ok: the output holds the answer 0"},
        CheckerCase{"Other", "3\n", "2\n", 5, "wrong answer: the output holds 3, the answer is 2"},
        CheckerCase{"Negative", "-2\n", "2\n", 5, "wrong answer: the output holds -2, the answer is 2"},
        CheckerCase{"NegativeAnswer", "2\n", "-2\n", 5,
                    "wrong answer: the output holds 2, the answer is -2"},
        CheckerCase{"Empty", "", "2\n", 4, "presentation error: the output holds no integer"},
        CheckerCase{"OnlySpace", " \n", "2\n", 4, "presentation error: the output holds no integer"},
        CheckerCase{"TwoNumbers", "2 2\n", "2\n", 4,
                    "presentation error: the output holds more than one token"},
        CheckerCase{"Word", "two\n", "2\n", 4,
                    "presentation error: the output holds \"two\", which is not an integer"},
        CheckerCase{"Suffix", "2a\n", "2\n", 4,
                    "presentation error: the output holds \"2a\", which is not an integer"},
        CheckerCase{"Sign", "+2\n", "2\n", 4,
                    "presentation error: the output holds \"+2\", which is not an integer"},
        CheckerCase{"LoneMinus", "-\n", "2\n", 4,
                    "presentation error: the output holds \"-\", which is not an integer"},
        CheckerCase{"TwoMinuses", "--2\n", "2\n", 4,
                    "presentation error: the output holds \"--2\", which is not an integer"},
        CheckerCase{"TrailingMinus", "2-\n", "2\n", 4,
                    "presentation error: the output holds \"2-\", which is not an integer"},
        CheckerCase{"Bytes", std::string("2\0\x01\xff", 4), "2\n", 4,
                    "presentation error: the output holds \"2\\x00\\x01\\xff\", which is not an integer"},
        CheckerCase{"LongWord", manyBytes, "2\n", 4,
                    "presentation error: the output holds \"xxxxxxxxxxxxxxxxxxxx... (1000 bytes)\", "
                    "which is not an integer"},
        CheckerCase{"NineteenDigits", "0000000000000000002\n", "2\n", 0,
                    "ok: the output holds the answer 2"},
        CheckerCase{"TwentyOneDigits", "000000000000000000002\n", "2\n", 0,
                    "ok: the output holds the answer 2"},
        CheckerCase{"ThirtyDigits", "123456789012345678901234567890\n",
                    "123456789012345678901234567890\n", 0,
                    "ok: the output holds the answer 123456789012345678901234567890"},
        CheckerCase{"ThirtyDigitsLastDiffers", "123456789012345678901234567891\n",
                    "123456789012345678901234567890\n", 5,
                    "wrong answer: the output holds 123456789012345678901234567891, the answer is "
                    "123456789012345678901234567890"},
        CheckerCase{"FiftyDigits", "-000" + fiftyDigits, "-" + fiftyDigits + "\n", 0,
                    "ok: the output holds the answer -12345678901234567890... (50 digits)"},
        CheckerCase{"FiftyDigitsAgainstMore", fiftyDigits, fiftyDigits + "0", 5,
                    "wrong answer: the output holds 12345678901234567890... (50 digits), the "
                    "answer is 12345678901234567890... (51 digits)"},
        CheckerCase{"LongWhiteSpaceBefore", longWhiteSpace + "2\n", "2\n", 0,
                    "ok: the output holds the answer 2"},
        CheckerCase{"LongWhiteSpaceAfter", "2" + longWhiteSpace, "2\n", 0,
                    "ok: the output holds the answer 2"},
        CheckerCase{"LongWhiteSpaceBetween", "2" + longWhiteSpace + "2", "2\n", 4,
                    "presentation error: the output holds more than one token"},
        CheckerCase{"NoOutput", std::nullopt, "2\n", 4, "presentation error: there is no output file"},
        CheckerCase{"NoAnswer", "2\n", std::nullopt, 6,
                    "check failed: the answer file answer cannot be opened"},
        CheckerCase{"EmptyAnswer", "2\n", "", 6, "check failed: the answer file holds no integer"},
        CheckerCase{"EmptyAnswerNoOutput", std::nullopt, "", 6,
                    "check failed: the answer file holds no integer"},
        CheckerCase{"BrokenAnswer", "2\n", "2 3\n", 6,
                    "check failed: the answer file holds more than one token"},
        CheckerCase{"WordAnswer", "2\n", "2x\n", 6,
                    "check failed: the answer file holds \"2x\", which is not an integer"}),
    [](const testing::TestParamInfo<CheckerCase>& param) { return param.param.name; });

TEST(CheckerUsageTest, WantsExactlyThreeFilesAndStatesTheRules) {
  const ScratchDir dir;
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{"input", "output"}, {"input", "output", "answer", "more"}}) {
    const auto outcome = runProgram(CHECKER_PATH, files, dir.path());
    EXPECT_EQ(outcome.exitStatus, 6);
    EXPECT_EQ(outcome.err,
              "usage: check INPUT OUTPUT ANSWER\n"
              "OUTPUT must hold one integer, as ANSWER does: an optional minus sign and decimal digits\n"
              "of any number (leading zeros allowed, -0 is 0), with white space of any length around\n"
              "it. Exit status 0 when the two are equal, 5 when they differ, 4 when OUTPUT does not\n"
              "hold exactly one integer, 6 when ANSWER does not or a file cannot be read.\n");
  }
}

}  // namespace
