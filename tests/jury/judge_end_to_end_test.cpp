// The package end to end, as the README's main command runs it: generate and validate the
// tests, answer them with the reference, judge the six solutions, and find every one as
// its declaration says, with the time limit's margins kept.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "table_rows.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

TEST(JudgeEndToEndTest, EverySolutionScoresAsDeclared) {
  const ScratchDir dir;
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"tests"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests"}, dir.path()).exitStatus, 0);
  // Two jobs, as on the smallest machine the package is judged on.
  const auto outcome = runProgram(JUDGE_PATH, {"--tests", "tests", "--jobs", "2"}, dir.path());
  std::cout << outcome.out;
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  // Each row up to the total; the times that follow vary from run to run.
  const char* rows[][2] = {
      {"dak_kq", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_kq_bug2", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_kq_slow", "OK 0 OK 20 OK 20 OK 20 TL 14/14 0 TL 10/10 0 60 "},
      {"dak_unchecked", "OK 0 WA 6/8 0 WA 11/14 0 WA 5/6 0 WA 11/14 - WA 9/10 - 0 "},
      {"dak_vector", "OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "},
      {"dak_vector_unsorted", "OK 0 WA 2/8 0 WA 6/14 0 WA 3/6 0 WA 8/14 - WA 5/10 - 0 "},
  };
  for (const auto& [name, groups] : rows) {
    const std::string row = dak::testing::tableRow(outcome.out, name);
    EXPECT_TRUE(dak::testing::startsWith(row, std::string(name) + " " + groups)) << row;
    EXPECT_TRUE(dak::testing::endsWith(row, " as declared")) << row;
  }
  EXPECT_NE(outcome.out.find("must stay below 0.50x: held\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("must reach 1.50x: held\n"), std::string::npos);
}

}  // namespace
