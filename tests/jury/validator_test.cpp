// The validator as the jury runs it: its own cases (one file per rule it enforces), the
// bounds a test set reaches, and the agreement of its limits with the checks of the
// reference solution.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "tool_cases.h"

namespace dak::jury {
// A case shows by its name in GoogleTest's messages.
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }
}  // namespace dak::jury

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// Joins `count` copies of `item`, which has to bring its own line break: items(2, "1 0\n") is "1
// 0\n1 0\n". A count of 0 gives an empty text.
std::string items(int count, const std::string& item) {
  std::string text;
  for (int i = 0; i < count; ++i) text += item;
  return text;
}

// The validator's own cases, kept as data in jury/validator/cases/: an input it must accept,
// or one it must reject naming the line and the value.
std::vector<dak::jury::ValidatorCase> recordedCases() {
  // This runs while GoogleTest is setting up its tests, outside any test body, where an exception
  // would end the whole program. With an empty list the other tests still run.
  try {
    return dak::jury::readValidatorCases(VALIDATOR_CASES);
  } catch (const std::exception&) {
    return {};  // ValidatorCasesTest names the fault
  }
}

// Reads the cases again with nothing to catch the exception, so its text appears as this test's
// failure. Asking for at least one case matters too: an empty list creates no ValidatorCaseTest at
// all, and the suite would pass without having checked a case.
TEST(ValidatorCasesTest, AreReadable) {
  EXPECT_FALSE(dak::jury::readValidatorCases(VALIDATOR_CASES).empty());
}

class ValidatorCaseTest : public testing::TestWithParam<dak::jury::ValidatorCase> {};

TEST_P(ValidatorCaseTest, ComesOutAsRecorded) {
  const dak::jury::ValidatorCase& c = GetParam();
  const ScratchDir dir;
  // The file's name is repeated in the expected message below; the two must change together.
  dir.write("test.dat", c.input);
  const auto outcome = runProgram(VALIDATOR_PATH, {"test.dat"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, c.valid ? 0 : 1);
  // The recorded message starts at the line number and has no file name or line break. With "1: N
  // = 0 is outside 1..1000000" the validator has to print "test.dat:1: N = 0 is outside
  // 1..1000000" and a line break. A valid file must give no message.
  EXPECT_EQ(outcome.err, c.valid ? std::string() : "test.dat:" + c.message + "\n");
  EXPECT_EQ(outcome.out, "");
}

// The recorded name becomes part of the test's name. GoogleTest stops the program on a duplicate
// or on a character other than a letter, digit or underscore, so the case data has to keep to
// that.
INSTANTIATE_TEST_SUITE_P(Cases, ValidatorCaseTest, testing::ValuesIn(recordedCases()),
                         [](const testing::TestParamInfo<dak::jury::ValidatorCase>& param) {
                           return param.param.name;
                         });

TEST(ValidatorTest, AcceptsAStrictTestAndNamesEachBadFile) {
  const ScratchDir dir;
  dir.write("good.dat", "3 10 10\n4 3\n0 3\n9 0\n");
  dir.write("bad.dat", "3 10 10\n4 3\n0 3\n");
  const auto good = runProgram(VALIDATOR_PATH, {"good.dat"}, dir.path());
  EXPECT_EQ(good.exitStatus, 0);
  EXPECT_EQ(good.out + good.err, "");
  // The good file comes first and must stay unmentioned, and the fault in bad.dat must not keep
  // none.dat from being tried.
  const auto outcome = runProgram(VALIDATOR_PATH, {"good.dat", "bad.dat", "none.dat"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err,
            "bad.dat:4: expected the number a, found the end of the file\n"
            "none.dat: cannot read the file\n");
}

TEST(ValidatorTest, HoldsEachGroupToItsOwnConstraints) {
  const ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "tests");
  for (int test = 1; test <= 54; ++test) {
    // The prefix pads the number to three digits: 7 gives 007.dat and 12 gives 012.dat. The
    // content has b = 1 so that it is also valid in the group that forbids b = 0.
    dir.write("tests/" + std::string(test < 10 ? "00" : "0") + std::to_string(test) + ".dat",
              "1 1 1\n1 1\n");
  }
  // The untouched set has to pass first; only then do the messages below come from the changes
  // made to it.
  EXPECT_EQ(runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path()).exitStatus, 0);
  // Test 3 is in the group of N <= 10, test 31 in the one where every b >= 1.
  dir.write("tests/003.dat", "11 1 1\n" + items(11, "1 0\n"));
  // The same b = 0 goes into tests 31 and 54, but only 31 may be reported: group 6 allows it. This
  // shows that the rule belongs to the group and not to the whole set.
  dir.write("tests/031.dat", "1 1 1\n1 0\n");
  dir.write("tests/054.dat", "1 1 1\n1 0\n");
  // A gap in the numbering is a fault of the set, reported in its place in the order of the tests.
  std::filesystem::remove(dir.path() / "tests/050.dat");
  const auto outcome = runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err,
            "tests/003.dat:1: N = 11 is outside 1..10\n"
            "tests/031.dat:2: b = 0 is outside 1..1000000000\n"
            "tests/050.dat: cannot read the file\n");
}

// A test set whose bounds are known: over all tests each of N, C, K, a and b reaches one of
// its limits and not the other; group 2 reaches its own N <= 10, group 3 not its N <= 1000,
// group 5 its b >= 1; test 54 is not valid and is left out, and fails the validation.
TEST(ValidatorTest, ReportsTheBoundsTheTestsReach) {
  const ScratchDir dir;
  // Gives every test N = 1, C = 1000000000, K = 1, a = 1000000000 and b = 0, so each of these
  // numbers sits at one of its limits. The files written below replace some of these.
  dir.writeTests(54, "1 1000000000 1\n1000000000 0\n", "1\n");
  // Group 5 requires b >= 1, so the common content with b = 0 would make its 14 tests invalid and
  // leave its rows without values.
  for (int test = 31; test <= 44; ++test) {
    dir.write("tests/0" + std::to_string(test) + ".dat", "1 1000000000 1\n1000000000 1\n");
  }
  // The only valid test with other values. It alone moves the smallest C and a down to 5 and the
  // largest N, K and b up to 10, 5 and 5, in the rows of all tests and of group 2.
  dir.write("tests/003.dat", "10 5 5\n" + items(10, "5 5\n"));
  dir.write("tests/054.dat", "2 5 5\n1 1\n");
  const auto outcome = runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path());
  // One invalid test decides the exit status, but the table is still printed for the other 53.
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "tests/054.dat:3: expected the number a, found the end of the file\n");
  // The whole table is compared, padding included, so a change of a column's width or of a group's
  // limits shows up here. A limit counts as reached when the smallest or largest value equals it:
  // group 1 has only N = 1, so 1 is reached, its own limit 3 is not, and 1000000 is ruled out by
  // that 3.
  EXPECT_EQ(outcome.out,
      "bounds the tests reach: the smallest and largest value of each number, and each limit reached by a test or NOT\n"
      "tests                 number  smallest    largest     limits\n"
      "all tests, 1-54       N       1           10          1 reached, 1000000 NOT reached\n"
      "                      C       5           1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           5           1 reached, 1000000000 NOT reached\n"
      "                      a       5           1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           5           0 reached, 1000000000 NOT reached\n"
      "group 1, tests 1-2    N       1           1           1 reached, 3 (the group's) NOT reached, 1000000 ruled out by the group's\n"
      "                      C       1000000000  1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           1           1 reached, 1000000000 NOT reached\n"
      "                      a       1000000000  1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           0           0 reached, 1000000000 NOT reached\n"
      "group 2, tests 3-10   N       1           10          1 reached, 10 (the group's) reached, 1000000 ruled out by the group's\n"
      "                      C       5           1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           5           1 reached, 1000000000 NOT reached\n"
      "                      a       5           1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           5           0 reached, 1000000000 NOT reached\n"
      "group 3, tests 11-24  N       1           1           1 reached, 1000 (the group's) NOT reached, 1000000 ruled out by the group's\n"
      "                      C       1000000000  1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           1           1 reached, 1000000000 NOT reached\n"
      "                      a       1000000000  1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           0           0 reached, 1000000000 NOT reached\n"
      "group 4, tests 25-30  N       1           1           1 reached, 10000 (the group's) NOT reached, 1000000 ruled out by the group's\n"
      "                      C       1000000000  1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           1           1 reached, 1000000000 NOT reached\n"
      "                      a       1000000000  1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           0           0 reached, 1000000000 NOT reached\n"
      "group 5, tests 31-44  N       1           1           1 reached, 1000000 NOT reached\n"
      "                      C       1000000000  1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           1           1 reached, 1000000000 NOT reached\n"
      "                      a       1000000000  1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       1           1           0 ruled out by the group's, 1 (the group's) reached, 1000000000 NOT reached\n"
      "group 6, tests 45-54  N       1           1           1 reached, 1000000 NOT reached\n"
      "                      C       1000000000  1000000000  1 NOT reached, 1000000000 reached\n"
      "                      K       1           1           1 reached, 1000000000 NOT reached\n"
      "                      a       1000000000  1000000000  0 NOT reached, 1000000000 reached\n"
      "                      b       0           0           0 reached, 1000000000 NOT reached\n"
      "1 test that is not valid is left out\n");
}

TEST(ValidatorTest, RefusesAWrongCommandLine) {
  const ScratchDir dir;
  const auto outcome = runProgram(VALIDATOR_PATH, {}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, "validator: nothing to check: name the files, or their directory with --tests\n");
  // Neither the directory nor the file exists here. Exit 2 with this message, and not the 1 of a
  // failed validation, shows that the command line is judged before any file is opened.
  const auto both = runProgram(VALIDATOR_PATH, {"--tests", "tests", "test.dat"}, dir.path());
  EXPECT_EQ(both.exitStatus, 2);
  EXPECT_EQ(both.err, "validator: --tests excludes FILE\n");
}

// The validator and the reference hold the same limits: on every input just inside or
// just outside one of them, the validator accepts exactly when the reference answers.
struct BoundaryCase {
  const char* name;
  // The complete input, header and items, given to both programs byte for byte.
  std::string text;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class ValidatorLimitsTest : public testing::TestWithParam<BoundaryCase> {};

TEST_P(ValidatorLimitsTest, AgreeWithTheReference) {
  const ScratchDir dir;
  // The validator is told the file's name, while the reference gets no argument and has only the
  // run's directory to go by, so the name dak.in has to stay.
  dir.write("dak.in", GetParam().text);
  const auto validated = runProgram(VALIDATOR_PATH, {"dak.in"}, dir.path());
  const auto answered = runProgram(DAK_KQ_PATH, {}, dir.path());
  // Compares two yes-or-no answers, so a case also passes when both programs refuse it; the table
  // below does not say which is expected. The signal is checked as well because a run that was
  // killed has not answered.
  EXPECT_EQ(validated.exitStatus == 0, answered.exitStatus == 0 && answered.signal == 0)
      << validated.err << answered.err;
}

// The cases mostly come in pairs, a limit and the value one step past it: a budget of 1 and 0, or
// 1000000000 and 1000000001. Everything else in the input stays valid, so a disagreement points to
// that one limit. The two large cases hold as many items as they announce, about 4 MB of text
// each; with fewer, the input would be refused for ending early and would say nothing about the
// limit on N.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ValidatorLimitsTest,
    testing::Values(BoundaryCase{"MostItems", "1000000 5 5\n" + items(1000000, "1 1\n")},
                    BoundaryCase{"TooManyItems", "1000001 5 5\n" + items(1000001, "1 1\n")},
                    BoundaryCase{"OneItem", "1 5 5\n1 1\n"},
                    BoundaryCase{"NoItems", "0 5 5\n"},
                    BoundaryCase{"LeastBudget", "1 1 5\n1 1\n"},
                    BoundaryCase{"NoBudget", "1 0 5\n1 1\n"},
                    BoundaryCase{"MostBudget", "1 1000000000 5\n1 1\n"},
                    BoundaryCase{"BudgetAboveInf", "1 1000000001 5\n1 1\n"},
                    BoundaryCase{"LeastTarget", "1 5 1\n1 1\n"},
                    BoundaryCase{"NoTarget", "1 5 0\n1 1\n"},
                    BoundaryCase{"HighestTarget", "1 5 1000000000\n1 1\n"},
                    BoundaryCase{"TargetAboveInf", "1 5 1000000001\n1 1\n"},
                    BoundaryCase{"LeastStart", "1 5 5\n0 1\n"},
                    BoundaryCase{"NegativeStart", "1 5 5\n-1 1\n"},
                    BoundaryCase{"HighestStart", "1 5 5\n1000000000 1\n"},
                    BoundaryCase{"StartAboveInf", "1 5 5\n1000000001 1\n"},
                    BoundaryCase{"NoGain", "1 5 5\n1 0\n"},
                    BoundaryCase{"NegativeGain", "1 5 5\n1 -1\n"},
                    BoundaryCase{"HighestGain", "1 5 5\n1 1000000000\n"},
                    BoundaryCase{"GainAboveInf", "1 5 5\n1 1000000001\n"}),
    [](const testing::TestParamInfo<BoundaryCase>& param) { return param.param.name; });

}  // namespace
