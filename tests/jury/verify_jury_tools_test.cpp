// verify-jury-tools on the package's own validator and checker, and on planted changes of
// each: a validator that no longer rejects a sign, a checker whose verdict on one case
// changed. Each changed case is named, and the run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "table_rows.h"
#include "tool_cases.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

std::size_t caseCount() {
  return dak::jury::readValidatorCases(VALIDATOR_CASES).size() +
         dak::jury::readCheckerCases(CHECKER_CASES).size();
}

// A stand-in for a tool: a shell script that does what `body` says, else runs the real one.
std::string plant(const ScratchDir& dir, const std::string& name, const std::string& body,
                  const std::string& real) {
  dir.write(name, "#!/bin/sh\n" + body + "\nexec " + real + " \"$@\"\n");
  std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all);
  return (dir.path() / name).string();
}

dak::testing::Outcome verify(const ScratchDir& dir, const std::string& validator,
                             const std::string& checker) {
  return runProgram(VERIFY_JURY_TOOLS_PATH, {validator, VALIDATOR_CASES, checker, CHECKER_CASES},
                    dir.path());
}

TEST(VerifyJuryToolsTest, FindsEveryCaseAsRecorded) {
  const ScratchDir dir;
  const auto outcome = verify(dir, VALIDATOR_PATH, CHECKER_PATH);
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("\nvalidator no_items: exit 1, stderr \"test.dat:1: N = 0 is outside "
                             "1..1000000\\n\"\n"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("\nchecker negative_zero: exit 0, stderr \"ok: the output holds the "
                             "answer 0\\n\"\n"),
            std::string::npos);
  // One line per case, then the conclusion.
  EXPECT_EQ(static_cast<std::size_t>(std::count(outcome.out.begin(), outcome.out.end(), '\n')),
            caseCount() + 1);
  EXPECT_TRUE(dak::testing::endsWith(outcome.out, " checker cases as recorded\n"));
}

TEST(VerifyJuryToolsTest, NamesTheInvalidCasesAPlantedValidatorNoLongerRejects) {
  const ScratchDir dir;
  const std::string validator = plant(dir, "validator", "grep -q '+' \"$1\" && exit 0", VALIDATOR_PATH);
  const auto outcome = verify(dir, validator, CHECKER_PATH);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_NE(outcome.out.find("\nCHANGED: validator plus_sign: expected exit 1, stderr "
                             "\"test.dat:1: expected the number C, found '+'\\n\"; got exit 0, "
                             "stderr \"\"\n"),
            std::string::npos)
      << outcome.out;
  EXPECT_TRUE(dak::testing::endsWith(
      outcome.out, "\nverify-jury-tools: 2 of " + std::to_string(caseCount()) +
                       " cases changed: validator plus_sign, validator plus_zero_start\n"))
      << outcome.out;
}

TEST(VerifyJuryToolsTest, NamesTheCheckerCaseWhoseVerdictChanged) {
  const ScratchDir dir;
  const std::string checker = plant(
      dir, "check",
      "[ \"$(cat \"$2\" 2>/dev/null)\" = -0 ] && { echo 'wrong answer: -0' >&2; exit 5; }",
      CHECKER_PATH);
  const auto outcome = verify(dir, VALIDATOR_PATH, checker);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_NE(outcome.out.find("\nCHANGED: checker negative_zero: expected exit 0, stderr \"ok: the "
                             "output holds the answer 0\\n\"; got exit 5, stderr \"wrong answer: "
                             "-0\\n\"\n"),
            std::string::npos)
      << outcome.out;
  EXPECT_TRUE(dak::testing::endsWith(outcome.out, "\nverify-jury-tools: 1 of " +
                                                      std::to_string(caseCount()) +
                                                      " cases changed: checker negative_zero\n"))
      << outcome.out;
}

// A case file that no line of cases.txt names would never run: the cases are refused.
TEST(VerifyJuryToolsTest, RefusesACaseFileNoLineNames) {
  const ScratchDir dir;
  std::filesystem::copy(VALIDATOR_CASES, dir.path() / "cases");
  dir.write("cases/forgotten.dat", "0 1 1\n");
  const auto outcome = runProgram(VERIFY_JURY_TOOLS_PATH,
                                  {VALIDATOR_PATH, "cases", CHECKER_PATH, CHECKER_CASES}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, "verify_jury_tools: cases/forgotten.dat belongs to no case of cases/cases.txt\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
