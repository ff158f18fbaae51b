// The checker as the contest system runs it: check INPUT OUTPUT ANSWER, judged by its exit
// status and its one-line reason.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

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

const std::string longWhiteSpace(2 << 20, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckerTest,
    testing::Values(
        CheckerCase{"Same", "2\n", "2\n", 0, "ok: 2"},
        CheckerCase{"NoNewline", "2", "2\n", 0, "ok: 2"},
        CheckerCase{"WhiteSpaceAround", " \t\r\n2 \n\n", "2\n", 0, "ok: 2"},
        CheckerCase{"LeadingZeros", "002\n", "2\n", 0, "ok: 2"},
        CheckerCase{"Zero", "0\n", "0\n", 0, "ok: 0"},
        CheckerCase{"Other", "3\n", "2\n", 5, "wrong answer: expected 2, found 3"},
        CheckerCase{"Negative", "-2\n", "2\n", 5, "wrong answer: expected 2, found -2"},
        CheckerCase{"Empty", "", "2\n", 4, "presentation error: the output holds no integer"},
        CheckerCase{"OnlySpace", " \n", "2\n", 4, "presentation error: the output holds no integer"},
        CheckerCase{"TwoNumbers", "2 2\n", "2\n", 4,
                    "presentation error: the output holds more than one token"},
        CheckerCase{"Word", "two\n", "2\n", 4, "presentation error: the output holds not an integer: two"},
        CheckerCase{"Suffix", "2a\n", "2\n", 4, "presentation error: the output holds not an integer: 2a"},
        CheckerCase{"Sign", "+2\n", "2\n", 4, "presentation error: the output holds not an integer: +2"},
        CheckerCase{"LoneMinus", "-\n", "2\n", 4, "presentation error: the output holds not an integer: -"},
        CheckerCase{"TooManyDigits", "0000000000000000002\n", "2\n", 4,
                    "presentation error: the output holds not an integer: 0000000000000000002"},
        CheckerCase{"LongToken", "000000000000000000002\n", "2\n", 4,
                    "presentation error: the output holds a token longer than 20 characters"},
        CheckerCase{"HugeOutput", longWhiteSpace + "2\n", "2\n", 4,
                    "presentation error: the output holds too long"},
        CheckerCase{"NoOutput", std::nullopt, "2\n", 4, "presentation error: no output file"},
        CheckerCase{"NoAnswer", "2\n", std::nullopt, 6, "check failed: cannot open the answer answer"},
        CheckerCase{"EmptyAnswer", "2\n", "", 6, "check failed: the answer file holds no integer"},
        CheckerCase{"BrokenAnswer", "2\n", "2 3\n", 6,
                    "check failed: the answer file holds more than one token"}),
    [](const testing::TestParamInfo<CheckerCase>& param) { return param.param.name; });

TEST(CheckerUsageTest, WantsExactlyThreeFiles) {
  const ScratchDir dir;
  const auto outcome = runProgram(CHECKER_PATH, {"input", "output"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 6);
  EXPECT_EQ(outcome.err, "usage: check INPUT OUTPUT ANSWER\n");
}

}  // namespace
