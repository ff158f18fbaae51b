// The stress tool as a jury runs it: the package's wrong solutions and a planted fault
// found and shrunk, the right one passing, the same inputs for the same seed, and the
// refusals that leave the jury's files alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// A sanitized build's programs cannot start under a memory limit, so these runs have
// none; the limit itself is covered by the run tests.
std::vector<std::string> stressArgs(const std::string& solution, std::vector<std::string> more) {
  std::vector<std::string> args{solution, "--memory-limit", "0", "--jobs", "4"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct FoundCase {
  const char* name;
  std::string solution;  // a package solution's bare name or a program's path
  std::string out;       // the whole standard output
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

class StressFindsTest : public testing::TestWithParam<FoundCase> {};

TEST_P(StressFindsTest, ShrinksTheDifferenceAndShowsBothAnswers) {
  const FoundCase& c = GetParam();
  const ScratchDir dir;
  const auto outcome = runProgram(STRESS_PATH, stressArgs(c.solution, {"--count", "2000"}), dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Solutions, StressFindsTest,
    testing::Values(
        FoundCase{"Unchecked", "dak_unchecked",
                  "comparing dak_unchecked with dak_kq on 2000 inputs of 1 to 10 items, seed 1\n"
                  "input 3 differs: WA\n"
                  "shrunk in 5 steps to 1 item:\n"
                  "1 1 1\n1 0\n"
                  "dak_unchecked answered: 0\n"
                  "dak_kq answered: 1\n"},
        FoundCase{"VectorUnsorted", "dak_vector_unsorted",
                  "comparing dak_vector_unsorted with dak_kq on 2000 inputs of 1 to 10 items, seed 1\n"
                  "input 148 differs: WA\n"
                  "shrunk in 5 steps to 3 items:\n"
                  "3 3 3\n0 1\n2 1\n1 1\n"
                  "dak_vector_unsorted answered: 1\n"
                  "dak_kq answered: 2\n"},
        FoundCase{"Crashing", JURY_FIXTURE_CRASH_PATH,
                  "comparing jury_fixture_crash with dak_kq on 2000 inputs of 1 to 10 items, seed 1\n"
                  "input 1 differs: RT\n"
                  "shrunk in 2 steps to 1 item:\n"
                  "1 1 1\n1 0\n"
                  "jury_fixture_crash: RT, the run was ended by signal 6 (SIGABRT)\n"
                  "dak_kq answered: 1\n"}),
    [](const testing::TestParamInfo<FoundCase>& param) { return param.param.name; });

// Two equal costs are the fault's whole trigger: the shrunk input keeps two items and
// nothing else that could be smaller, and --out writes it as a test.
TEST(StressTest, ShrinksAPlantedFaultAndWritesItAsATest) {
  const ScratchDir dir;
  const auto outcome = runProgram(
      STRESS_PATH, stressArgs(STRESS_PLANTED_SOLUTION_PATH, {"--count", "100", "--out", "found.dat"}),
      dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.out,
            "comparing stress_planted_solution with dak_kq on 100 inputs of 1 to 10 items, seed 1\n"
            "input 1 differs: WA\n"
            "shrunk in 1 step to 2 items:\n"
            "2 1 1\n1 0\n1 0\n"
            "stress_planted_solution answered: 3\n"
            "dak_kq answered: 2\n"
            "written to found.dat\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(dir.read("found.dat"), "2 1 1\n1 0\n1 0\n");
  const auto valid = runProgram(VALIDATOR_PATH, {"found.dat"}, dir.path());
  EXPECT_EQ(valid.exitStatus, 0) << valid.err;
}

TEST(StressTest, FindsNoDifferenceForARightSolution) {
  const ScratchDir dir;
  const auto outcome =
      runProgram(STRESS_PATH, stressArgs("dak_vector", {"--count", "200", "--max-n", "6"}), dir.path());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.out,
            "comparing dak_vector with dak_kq on 200 inputs of 1 to 6 items, seed 1\n"
            "no difference in 200 inputs\n");
  EXPECT_EQ(outcome.err, "");
}

// The first difference of the series is found, not the first a job happens to finish.
TEST(StressTest, TheSameSeedGivesTheSameFindingWhateverTheJobs) {
  const ScratchDir dir;
  std::vector<std::string> outs;
  for (const char* jobs : {"1", "3"}) {
    const auto outcome = runProgram(
        STRESS_PATH,
        {"dak_vector_unsorted", "--memory-limit", "0", "--seed", "21", "--count", "500", "--jobs", jobs},
        dir.path());
    EXPECT_EQ(outcome.exitStatus, 1);
    outs.push_back(outcome.out);
  }
  EXPECT_EQ(outs[0], outs[1]);
  EXPECT_NE(outs[0].find(", seed 21\ninput 3 differs: WA\n"), std::string::npos) << outs[0];
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;  // after the memory limit
  std::string err;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StressRefusesTest : public testing::TestWithParam<RefusalCase> {};

// One line and exit 2; the test file named by --out is left as it was.
TEST_P(StressRefusesTest, SaysWhyInOneLineAndChangesNothing) {
  const RefusalCase& c = GetParam();
  const ScratchDir dir;
  dir.write("keep.dat", "1 1 1\n0 0\n");
  dir.write("plain.txt", "not a program\n");
  std::vector<std::string> args{"--memory-limit", "0", "--out", "keep.dat"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto outcome = runProgram(STRESS_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, c.err);
  EXPECT_EQ(dir.read("keep.dat"), "1 1 1\n0 0\n");
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, StressRefusesTest,
    testing::Values(
        RefusalCase{"MissingSolution", {"no_such_solution"},
                    "stress: not an executable program: no_such_solution\n"},
        RefusalCase{"NotAProgram", {"./plain.txt"}, "stress: not an executable program: ./plain.txt\n"},
        RefusalCase{"FailingReference", {"dak_vector", "--reference", JURY_FIXTURE_FAILING_PATH},
                    "stress: the reference jury_fixture_failing exited with status 3 on input 1\n"},
        RefusalCase{"CrashingReference", {"dak_vector", "--reference", JURY_FIXTURE_CRASH_PATH},
                    "stress: the reference jury_fixture_crash was ended by signal 6 (SIGABRT) on "
                    "input 1\n"},
        RefusalCase{"SeedNotANumber", {"dak_vector", "--seed", "x"},
                    "stress: --seed needs a whole number from 0 to 18446744073709551615, not x\n"},
        RefusalCase{"CountWithALetter", {"dak_vector", "--count", "12a"},
                    "stress: --count needs a whole number from 1 to 1000000000, not 12a\n"},
        RefusalCase{"NegativeCount", {"dak_vector", "--count", "-5"},
                    "stress: --count needs a whole number from 1 to 1000000000, not -5\n"},
        RefusalCase{"NoItems", {"dak_vector", "--max-n", "0"},
                    "stress: --max-n needs a whole number from 1 to 1000000, not 0\n"},
        RefusalCase{"OutInAMissingDirectory", {"dak_vector", "--out", "missing/found.dat"},
                    "stress: --out needs a file in an existing directory: missing/found.dat\n"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

}  // namespace
