// Every tool's command line as its users meet it: --help and --version answer on standard
// output and exit 0, and a command line the tool cannot take is refused in one line with
// exit status 2 before the tool does anything. Each run is the real executable in a
// fresh directory that must stay empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// One executable under test. The name has two uses: the text the tool must print about itself, and
// the stem of its test's name in GoogleTest.
struct Tool {
  // Has to be spelled exactly as the tool prints it, since the usage, the version line and the
  // error prefix are all compared with it.
  const char* name;
  const char* path;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Tool; without it a
// failing parameter is shown as raw bytes.
void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

// The paths are macros set by the build. The optional tools sit behind #ifdef so that a build
// without them still compiles, and DAK_BENCH_PATH answers for three entries: a build that defines
// it must define the other two paths as well.
const std::vector<Tool> tools{
    {"generator", GENERATOR_PATH},
    {"validator", VALIDATOR_PATH},
    {"answers", ANSWERS_PATH},
    {"check", CHECKER_PATH},
    {"judge", JUDGE_PATH},
    {"mutants", MUTANTS_PATH},
    {"stress", STRESS_PATH},
#ifdef STATEMENT_FILL_PATH
    {"statement_fill", STATEMENT_FILL_PATH},
#endif
#ifdef DAK_BENCH_PATH
    {"dak_bench", DAK_BENCH_PATH},
    {"strength_bench", STRENGTH_BENCH_PATH},
    {"dak_make_max_test", DAK_MAKE_MAX_TEST_PATH},
#endif
};

// Throws when the directory cannot be read, which fails the test instead of passing for an empty
// directory.
bool isEmpty(const std::filesystem::path& dir) { return std::filesystem::is_empty(dir); }

class ToolCommandLineTest : public testing::TestWithParam<Tool> {};

TEST_P(ToolCommandLineTest, HelpShowsTheUsageOnStandardOutput) {
  const ScratchDir dir;
  const auto outcome = runProgram(GetParam().path, {"--help"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.err, "");
  // The space after the name keeps a longer name from matching: "usage: judges" would not do for
  // judge.
  EXPECT_TRUE(outcome.out.starts_with(std::string("usage: ") + GetParam().name + " "))
      << outcome.out;
  // The line break and the two spaces ask for an entry of its own in the option list; a mention of
  // --version within a sentence would not match.
  EXPECT_NE(outcome.out.find("\n  --version "), std::string::npos) << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("\n")) << outcome.out;
  EXPECT_TRUE(isEmpty(dir.path()));
}

TEST_P(ToolCommandLineTest, VersionIsThePackagesVersion) {
  const ScratchDir dir;
  const auto outcome = runProgram(GetParam().path, {"--version"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.err, "");
  // DAK_VERSION is joined to its neighbours by the compiler, so it has to be defined as a string
  // literal and not as a bare number.
  EXPECT_EQ(outcome.out, std::string(GetParam().name) + " (dak) " DAK_VERSION "\n");
  EXPECT_TRUE(isEmpty(dir.path()));
}

TEST_P(ToolCommandLineTest, RefusesAnUnknownOptionInOneLine) {
  const ScratchDir dir;
  const auto outcome = runProgram(GetParam().path, {"--no-such-option"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.out, "");
  // The unknown option is the one complaint even where something else is missing: the validator,
  // which also has no file to check here, must not answer "nothing to check".
  EXPECT_EQ(outcome.err, std::string(GetParam().name) +
                             ": The following argument was not expected: --no-such-option\n");
  EXPECT_TRUE(isEmpty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCommandLineTest, testing::ValuesIn(tools),
                         [](const testing::TestParamInfo<Tool>& param) {
                           // GoogleTest asks for parameter names without underscores, so
                           // statement_fill becomes statementfill. Names that differ only in
                           // underscores would collide.
                           std::string name = param.param.name;
                           std::erase(name, '_');
                           return name;
                         });

// A command line that the tool must not take: a number in any form but plain decimal
// digits within the option's range, or an option where a value belongs.
struct Refusal {
  // Used unchanged as the test's name, so each must be unique and made of letters and digits.
  const char* name;
  const char* path;
  std::vector<std::string> args;
  // The whole of standard error, with the tool's name in front and the line break at the end.
  std::string err;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedCommandLineTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommandLineTest, InOneLineBeforeAnythingIsDone) {
  const Refusal& c = GetParam();
  const ScratchDir dir;
  const auto outcome = runProgram(c.path, c.args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, c.err);
  EXPECT_TRUE(isEmpty(dir.path()));
}

// Each entry spoils one argument. "tests", "1", "+5" has a good number before the bad one, so a
// generator that wrote test 1 before reading on would leave a file behind. " 5" shows as two
// spaces after "not", one of them the argument's own. 18446744073709551616 is 2^64, one past the
// largest seed, and would become 0 if it wrapped. "--report --help" has to exit 2, not show the
// help and exit 0.
const std::vector<Refusal> refusals{
    Refusal{"GeneratorTestWithSign", GENERATOR_PATH, {"tests", "1", "+5"},
            "generator: TEST needs a whole number from 1 to 54, not +5\n"},
    Refusal{"GeneratorTestAfterSpace", GENERATOR_PATH, {"tests", " 5"},
            "generator: TEST needs a whole number from 1 to 54, not  5\n"},
    Refusal{"GeneratorNegativeTest", GENERATOR_PATH, {"tests", "-5"},
            "generator: TEST needs a whole number from 1 to 54, not -5\n"},
    Refusal{"AnswersTestInHex", ANSWERS_PATH, {DAK_KQ_PATH, "tests", "0x10"},
            "answers: TEST needs a whole number from 1 to 54, not 0x10\n"},
    Refusal{"JudgeJobsWithFraction", JUDGE_PATH, {"--jobs", "2.5"},
            "judge: --jobs needs a whole number from 1 to 1024, not 2.5\n"},
    Refusal{"JudgeJobsWithExponent", JUDGE_PATH, {"--jobs", "1e3"},
            "judge: --jobs needs a whole number from 1 to 1024, not 1e3\n"},
    Refusal{"JudgeMemoryLimitWithFraction", JUDGE_PATH, {"--memory-limit", "0.5"},
            "judge: --memory-limit needs a whole number from 0 to 1048576, not 0.5\n"},
    Refusal{"JudgeTimeLimitWithSign", JUDGE_PATH, {"--time-limit", "+1"},
            "judge: --time-limit needs a number of seconds above 0 and at most "
            "1000000, not +1\n"},
    Refusal{"MutantsCountAfterSpace", MUTANTS_PATH, {"--count", " 5"},
            "mutants: --count needs a whole number from 1 to 1000000000, not  5\n"},
    Refusal{"StressSeedBeyondRange", STRESS_PATH,
            {"dak_vector", "--seed", "18446744073709551616"},
            "stress: --seed needs a whole number from 0 to 18446744073709551615, not "
            "18446744073709551616\n"},
    Refusal{"StressJobsWithSign", STRESS_PATH, {"dak_vector", "--jobs", "+2"},
            "stress: --jobs needs a whole number from 1 to 1024, not +2\n"},
    Refusal{"JudgeReportNamedByAnOption", JUDGE_PATH, {"--report", "--help"},
            "judge: --report needs a value, not the option --help\n"},
    Refusal{"MutantsTestsNamedByAnOption", MUTANTS_PATH, {"--tests", "--list"},
            "mutants: --tests needs a value, not the option --list\n"},
    Refusal{"StressOutNamedByAnOption", STRESS_PATH, {"dak_vector", "--out", "-h"},
            "stress: --out needs a value, not the option -h\n"},
#ifdef DAK_BENCH_PATH
    Refusal{"DakBenchRunsInHex", DAK_BENCH_PATH, {"--runs", "0x10"},
            "dak_bench: --runs needs a whole number from 1 to 100, not 0x10\n"},
    Refusal{"StrengthBenchCoresWithSign", STRENGTH_BENCH_PATH, {"--cores", "+5"},
            "strength_bench: --cores needs a whole number from 1 to 1024, not +5\n"},
    Refusal{"MaxTestItemsAfterSpace", DAK_MAKE_MAX_TEST_PATH, {" 5", "test.dat"},
            "dak_make_max_test: N needs a whole number from 1 to 1000000, not  5\n"},
#endif
};

INSTANTIATE_TEST_SUITE_P(CommandLines, RefusedCommandLineTest, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& param) {
                           return param.param.name;
                         });

// The generator writes 230 MB of tests: asked for its usage, it writes none of them.
TEST(GeneratorHelpTest, WritesNothing) {
  const ScratchDir dir;
  // The first list is typed in full because the element type is deduced from it; the bare braces
  // after it then convert. Without the help option the last two would be complete commands that
  // write tests.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"tests", "--help"}, {"tests", "1", "-h"}}) {
    const auto outcome = runProgram(GENERATOR_PATH, args, dir.path());
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_TRUE(outcome.out.starts_with("usage: generator DIR [TEST...]\n")) << outcome.out;
  }
  // Checked once after the three runs, which share the directory, so a file or a "tests" directory
  // left by any of them fails here.
  EXPECT_TRUE(isEmpty(dir.path()));
}

}  // namespace
