// The mutants tool on a test set of its own, kept to the mutants of the line that costs
// an item: a set without any item at the target lets four of them through, and the search
// shows each with a small input; one test with items at and above the target kills them.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// 54 copies of the first worked example, whose items all start below the target.
void writeTestsBelowTheTarget(const ScratchDir& dir) { dir.writeTests(54, "3 10 10\n4 3\n0 3\n9 0\n", "2\n"); }

// A sanitized build's programs cannot start under a memory limit, so these runs have
// none; the limit itself is covered by the run tests.
const std::vector<std::string> costLineArgs{"--tests", "tests", "--line", "dak_kq.cpp:32",
                                            "--count", "300", "--jobs", "4", "--memory-limit", "0"};

const std::string costLine = "dak_kq.cpp:32 ";
const std::string before = "costs[i] = a >= K ? 0 : itemCost(K, a, b); → ";

TEST(MutantsTest, FindsThePlantedGapAndShowsTheInputThatFillsIt) {
  const ScratchDir dir;
  writeTestsBelowTheTarget(dir);
  const auto outcome = runProgram(MUTANTS_PATH, costLineArgs, dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            costLine + "removed statement: " + before + "{}  [killed by group 1, test 001.dat (WA)]\n" +
            costLine + "negated condition: " + before +
            "costs[i] = !(a >= K) ? 0 : itemCost(K, a, b);  [killed by group 1, test 001.dat (WA)]\n" +
            costLine + "relational: " + before +
            "costs[i] = a < K ? 0 : itemCost(K, a, b);  [killed by group 1, test 001.dat (WA)]\n" +
            costLine + "relational: " + before +
            "costs[i] = a <= K ? 0 : itemCost(K, a, b);  [killed by group 1, test 001.dat (WA)]\n" +
            costLine + "relational: " + before +
            "costs[i] = a > K ? 0 : itemCost(K, a, b);  [survived: a test gap]\n"
            "    the smallest differing input found, 1 item:\n"
            "    1 1 1\n    1 0\n"
            "    mutant answered: 0\n    original answered: 1\n" +
            costLine + "relational: " + before +
            "costs[i] = a == K ? 0 : itemCost(K, a, b);  [survived: a test gap]\n"
            "    the smallest differing input found, 1 item:\n"
            "    1 1 1\n    2 0\n"
            "    mutant answered: 0\n    original answered: 1\n" +
            costLine + "relational: " + before +
            "costs[i] = a != K ? 0 : itemCost(K, a, b);  [killed by group 1, test 001.dat (WA)]\n" +
            costLine + "constant: " + before +
            "costs[i] = a >= K ? 1 : itemCost(K, a, b);  [survived: a test gap]\n"
            "    the smallest differing input found, 2 items:\n"
            "    2 1 1\n    1 0\n    1 0\n"
            "    mutant answered: 1\n    original answered: 2\n" +
            costLine + "constant: " + before +
            "costs[i] = a >= K ? (-1) : itemCost(K, a, b);  [survived: a test gap]\n"
            "    the smallest differing input found, 3 items:\n"
            "    3 1 1\n    1 0\n    0 1\n    0 1\n"
            "    mutant answered: 3\n    original answered: 2\n"
            "9 mutants: 5 killed, 0 timed out, 0 crashed, 0 not compiled, 0 the same program as "
            "the original, 4 survived (0 with no difference found, 4 test gaps)\n");
}

// The last test, the largest, is judged last, and a mutant is judged no further than the
// first test it fails.
TEST(MutantsTest, OneTestAtAndAboveTheTargetKillsEveryOne) {
  const ScratchDir dir;
  writeTestsBelowTheTarget(dir);
  dir.write("tests/054.dat", "4 1 5\n5 0\n6 2\n4 1\n3 1\n");
  dir.write("tests/054.ans", "3\n");
  const auto outcome = runProgram(MUTANTS_PATH, costLineArgs, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.err, "");
  for (const char* after : {"a > K ? 0", "a == K ? 0", "a >= K ? 1", "a >= K ? (-1)"}) {
    const std::string line = std::string("costs[i] = ") + after +
                             " : itemCost(K, a, b);  [killed by group 6, test 054.dat (WA)]\n";
    EXPECT_NE(outcome.out.find(line), std::string::npos) << after << "\n" << outcome.out;
  }
  EXPECT_TRUE(outcome.out.ends_with(
      "\n9 mutants: 9 killed, 0 timed out, 0 crashed, 0 not compiled, 0 the same program as the "
      "original, 0 survived (0 with no difference found, 0 test gaps)\n"))
      << outcome.out;
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class MutantsRefusesTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MutantsRefusesTest, SaysWhyInOneLine) {
  const RefusalCase& c = GetParam();
  const ScratchDir dir;
  writeTestsBelowTheTarget(dir);
  std::vector<std::string> args{"--memory-limit", "0", "--tests", "tests"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto outcome = runProgram(MUTANTS_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, MutantsRefusesTest,
    testing::Values(
        RefusalCase{"JobsNotANumber", {"--jobs", "x"},
                    "mutants: --jobs needs a whole number from 1 to 1024, not x\n"},
        RefusalCase{"NoCount", {"--count", "0"},
                    "mutants: --count needs a whole number from 1 to 1000000000, not 0\n"},
        RefusalCase{"NoTests", {"--tests", "missing"},
                    "mutants: no missing/001.dat (generate the tests first: see the README)\n"},
        RefusalCase{"MissingSource", {"--source", "missing.cpp"}, "mutants: cannot read missing.cpp\n"},
        RefusalCase{"LineWithoutNumber", {"--line", "dak_kq.cpp:+32"},
                    "mutants: --line needs FILE:LINE, not dak_kq.cpp:+32\n"},
        RefusalCase{"LineWithoutMutants", {"--line", "dak_kq.cpp:2"},
                    "mutants: no mutant on dak_kq.cpp:2\n"},
        RefusalCase{"UnexpectedArgument", {"dak_kq"},
                    "mutants: The following argument was not expected: dak_kq\n"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

}  // namespace
