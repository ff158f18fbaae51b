// The checker as the contest system runs it: check INPUT OUTPUT ANSWER, judged by its exit
// status and its one-line reason, on its own cases kept as data and on long white space.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "tool_cases.h"

namespace dak::jury {
// A case shows by its name in GoogleTest's messages.
void PrintTo(const CheckerCase& c, std::ostream* os) { *os << c.name; }
}  // namespace dak::jury

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

using dak::jury::CheckerCase;

// The checker's own cases, kept as data in jury/checker/cases/.
std::vector<CheckerCase> recordedCases() {
  try {
    return dak::jury::readCheckerCases(CHECKER_CASES);
  } catch (const std::exception&) {
    return {};  // CheckerCasesTest names the fault
  }
}

TEST(CheckerCasesTest, AreReadable) { EXPECT_FALSE(dak::jury::readCheckerCases(CHECKER_CASES).empty()); }

class CheckerTest : public testing::TestWithParam<CheckerCase> {};

TEST_P(CheckerTest, JudgesTheOutputAgainstTheAnswer) {
  const CheckerCase& c = GetParam();
  const ScratchDir dir;
  dir.write("input", dak::testing::readFile(std::filesystem::path(CHECKER_CASES) / dak::jury::checkerCaseInput));
  if (c.output) dir.write("output", *c.output);
  if (c.answer) dir.write("answer", *c.answer);
  const auto outcome = runProgram(CHECKER_PATH, {"input", "output", "answer"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, c.status);
  EXPECT_EQ(outcome.err, c.reason + "\n");
  EXPECT_EQ(outcome.out, "");
}

std::string caseName(const testing::TestParamInfo<CheckerCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, CheckerTest, testing::ValuesIn(recordedCases()), caseName);

// More white space than any buffer a checker might hold: made here, since as files they
// would be megabytes each.
const std::string longWhiteSpace(2 << 20, ' ');

INSTANTIATE_TEST_SUITE_P(
    LongWhiteSpace, CheckerTest,
    testing::Values(
        CheckerCase{"before", longWhiteSpace + "2\n", "2\n", 0, "ok: the output holds the answer 2"},
        CheckerCase{"after", "2" + longWhiteSpace, "2\n", 0, "ok: the output holds the answer 2"},
        CheckerCase{"between", "2" + longWhiteSpace + "2", "2\n", 4,
                    "presentation error: the output holds more than one token"}),
    caseName);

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
