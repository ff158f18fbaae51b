// How the judge sums up a solution's runs: group cells and points, the valuer's input and
// its call, the comparison with a declaration, the time limit's margins and the limits that
// keep them, and the agreement of its points with the valuer's.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "declarations.h"
#include "margins.h"
#include "outcome.h"
#include "program_run.h"
#include "report.h"
#include "test_plan.h"
#include "time_limits.h"
#include "valuer_call.h"

namespace {

using dak::jury::Declaration;
using dak::jury::summarise;
using dak::jury::testPlan;
using dak::jury::TestRun;
using dak::jury::Verdict;

// Makes a run from the two values the summary needs in these tests. Flags such as wallKilled and
// cpuStopped keep the state a new TestRun has, so a test that needs them sets them afterwards.
TestRun ran(Verdict verdict, double seconds) {
  TestRun run;
  run.verdict = verdict;
  run.cpuSeconds = seconds;
  return run;
}

// The starting point of the tests: one accepted run of 0.1 s for each test in the plan. A test
// then changes single runs, so whatever differs in the outcome comes from those.
std::vector<TestRun> allPassed() {
  return std::vector<TestRun>(static_cast<std::size_t>(testPlan().testCount), ran(Verdict::Ok, 0.1));
}

// Tests are numbered from 1, as in the plan, so test 33 is runs[32]; the number must lie within
// the plan. The whole run is replaced, so flags have to be set after this call. With Verdict::Ok
// it does not make a run fail but only changes its time.
void fail(std::vector<TestRun>& runs, int test, Verdict verdict, double seconds = 0.1) {
  runs[static_cast<std::size_t>(test - 1)] = ran(verdict, seconds);
}

// The text of each group in the order of the plan, so that a whole row can be compared at once.
std::vector<std::string> cells(const dak::jury::SolutionOutcome& outcome) {
  std::vector<std::string> text;
  for (const auto& group : outcome.groups) text.push_back(dak::jury::groupCell(group));
  return text;
}

// Tests 4 to 6 lie in group 2, which holds tests 3 to 10. Two wrong answers and one time limit
// there give "TL 3/8 0": the time limit outranks the wrong answers though it is rarer, and all
// three runs count as failed.
TEST(JudgeOutcomeTest, ShowsEachGroupsWorstVerdictAndPoints) {
  auto runs = allPassed();
  fail(runs, 4, Verdict::WrongAnswer);
  fail(runs, 5, Verdict::TimeLimit, 1.6);
  fail(runs, 6, Verdict::WrongAnswer);
  fail(runs, 50, Verdict::PresentationError);
  // Still accepted, but slower than the 0.1 s of the others, which makes test 11 the slowest
  // accepted run.
  fail(runs, 11, Verdict::Ok, 0.4);
  const auto outcome = summarise("x", runs, testPlan());
  EXPECT_EQ(cells(outcome), (std::vector<std::string>{"OK 0", "TL 3/8 0", "OK 20", "OK 20",
                                                      "OK -", "PE 1/10 -"}));
  // Only groups 3 and 4 count, 20 points each. That is below what groups 5 and 6 depend on, so
  // group 5 shows a dash for its points even though every run in it passed.
  EXPECT_EQ(outcome.groupTotal, 40);
  EXPECT_EQ(outcome.slowestOkTest, 11);
  EXPECT_DOUBLE_EQ(outcome.slowestOk, 0.4);
  EXPECT_EQ(outcome.quickestTimeLimitTest, 5);
}

// Groups 2 to 4 give 60 points, enough for groups 5 and 6 to count. From then on each stands for
// itself: test 44, the last of group 5, costs that group its 20 points, while group 6 keeps its
// own, so the total is 80.
TEST(JudgeOutcomeTest, CountsTheDependentGroupsOnceTheThresholdIsReached) {
  auto runs = allPassed();
  fail(runs, 1, Verdict::RuntimeError);  // the examples are worth nothing
  fail(runs, 44, Verdict::MemoryLimit);
  const auto outcome = summarise("x", runs, testPlan());
  EXPECT_EQ(cells(outcome), (std::vector<std::string>{"RT 1/2 0", "OK 20", "OK 20", "OK 20",
                                                      "ML 1/14 0", "OK 20"}));
  EXPECT_EQ(outcome.groupTotal, 80);
}

// The first line is the number of runs, then comes one line for each: the verdict's code, a 0 and
// the CPU time in whole milliseconds. The 0.2504 s of the first run become 250, so the fraction of
// a millisecond is lost.
TEST(JudgeOutcomeTest, WritesTheValuersInput) {
  std::vector<TestRun> runs{ran(Verdict::Ok, 0.2504), ran(Verdict::TimeLimit, 1.5),
                            ran(Verdict::MemoryLimit, 0)};
  EXPECT_EQ(dak::jury::valuerInput(runs), "3\n0 0 250\n3 0 1500\n12 0 0\n");
}

// Two comparisons of the same runs: first the total agrees and two groups differ, then the groups
// agree and the total differs.
TEST(JudgeOutcomeTest, NamesEveryDifferenceFromTheDeclaration) {
  auto runs = allPassed();
  // Tests 31 and 32 are both in group 5, which therefore fails in two ways, and test 45 is in
  // group 6, which fails in one.
  fail(runs, 31, Verdict::TimeLimit, 2);
  fail(runs, 32, Verdict::WrongAnswer);
  fail(runs, 45, Verdict::TimeLimit, 2);
  auto outcome = summarise("slow", runs, testPlan());
  // Set by hand because no valuer is asked here. The total compared with the declaration is this
  // one, not the groupTotal that summarise works out.
  outcome.valuerTotal = 60;
  const Declaration declared{"slow", 60, {"OK", "OK", "*", "WA", "TL", "TL"}};
  // The star accepts group 3 whatever it did, and group 6 is as declared. Group 5 is a difference
  // although it has the declared TL: one other verdict beside it is enough, and the message lists
  // both.
  EXPECT_EQ(dak::jury::differences(outcome, declared),
            (std::vector<std::string>{"slow: group 4: declared WA, got every test passed",
                                      "slow: group 5: declared TL, got TL, WA"}));
  // The runs, and with them groupTotal, stay as they were. Only the valuer's points change, and
  // that alone must be reported. The star now covers group 5 with its two verdicts.
  outcome.valuerTotal = 40;
  const Declaration right{"slow", 60, {"OK", "OK", "OK", "OK", "*", "TL"}};
  EXPECT_EQ(dak::jury::differences(outcome, right),
            (std::vector<std::string>{"slow: total: declared 60, the valuer gave 40"}));
}

// The judge's own reading of the groups and the dependent rule gives the valuer's points,
// whichever single test fails.
TEST(JudgeOutcomeTest, AgreesWithTheValuerOnEveryTest) {
  const dak::testing::ScratchDir dir;
  // Number 0 stands for no failing test, so the round begins with a solution that passes
  // everything. After it each test fails once on its own, the examples included.
  for (int test = 0; test <= testPlan().testCount; ++test) {
    auto runs = allPassed();
    if (test > 0) fail(runs, test, Verdict::WrongAnswer);
    // The valuer reads the verdicts from its standard input, as valuerInput writes them, so this
    // also checks that format against the program that reads it.
    const auto valued = dak::testing::runProgram(VALUER_PATH, {}, dir.path(), dak::jury::valuerInput(runs));
    EXPECT_EQ(valued.exitStatus, 0);
    // The whole output is compared, so the valuer must print the number alone, without a line
    // break after it.
    EXPECT_EQ(valued.out, std::to_string(summarise("x", runs, testPlan()).groupTotal)) << test;
  }
}

// The margins as the judge prints them, from the outcomes of the declared solutions.
struct MarginCase {
  const char* name;
  // Has to be above the 0.1 s of the other runs, or one of those would be the slowest.
  double slowestOk;           // of the one passing run that varies
  double timeLimitSeconds;    // of the run that ran out of time; 0: none
  // Used only when there is such a run, that is when timeLimitSeconds is above 0.
  bool wallStopped;           // that run was stopped by the wall clock
  const char* text;           // the lines after the first
  // How many margins are broken; a margin that has no run to measure is not one of them.
  std::size_t problems;
};

void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class MarginsTest : public testing::TestWithParam<MarginCase> {};

// Two runs are changed, test 12 for the lower margin and test 33 for the upper, which is why the
// expected texts name 012.dat and 033.dat.
TEST_P(MarginsTest, JudgesEachRunByTheLimitThatStoppedIt) {
  const MarginCase& c = GetParam();
  auto runs = allPassed();
  fail(runs, 12, Verdict::Ok, c.slowestOk);
  if (c.timeLimitSeconds > 0) {
    fail(runs, 33, Verdict::TimeLimit, c.timeLimitSeconds);
    // After fail, which puts a new run in this place and would drop the flag.
    runs[32].wallKilled = c.wallStopped;
  }
  const auto outcome = summarise("slow", runs, testPlan());
  // The limit is 1 s, so a run's seconds and its multiple of the limit are the same number in the
  // expected text.
  const auto margins = dak::jury::measureMargins({&outcome}, 1.0);
  // The 10 is the limit of real time in seconds. It appears in the text only where the wall clock
  // stopped a run.
  EXPECT_EQ(dak::jury::formatMargins(margins, 10),
            std::string("margins over the declared solutions:\n") + c.text);
  EXPECT_EQ(dak::jury::marginProblems(margins).size(), c.problems);
}

// An accepted run at exactly 0.50 times the limit already breaks its margin, which is strict. A
// run stopped by the wall clock is not held to the 1.50: with 0.002 s of CPU time it would break
// that margin, yet it ended at the limit that was meant to stop it.
INSTANTIATE_TEST_SUITE_P(
    Runs, MarginsTest,
    testing::Values(
        MarginCase{"Held", 0.3, 1.99, false,
                   "  slowest accepted run   0.300 s = 0.30x the time limit (slow, test 012.dat), must stay below 0.50x: held\n"
                   "  quickest time-limit run 1.990 s = 1.99x the time limit (slow, test 033.dat), must reach 1.50x: held\n",
                   0},
        MarginCase{"AcceptedTooSlow", 0.5, 0, false,
                   "  slowest accepted run   0.500 s = 0.50x the time limit (slow, test 012.dat), must stay below 0.50x: BROKEN\n"
                   "  no run ran out of time\n",
                   1},
        MarginCase{"EndedJustAboveTheLimit", 0.3, 1.2, false,
                   "  slowest accepted run   0.300 s = 0.30x the time limit (slow, test 012.dat), must stay below 0.50x: held\n"
                   "  quickest time-limit run 1.200 s = 1.20x the time limit (slow, test 033.dat), must reach 1.50x: BROKEN\n",
                   1},
        // A run that slept used next to no CPU time: the wall clock stopped it, at its limit.
        MarginCase{"StoppedByTheWallClock", 0.3, 0.002, true,
                   "  slowest accepted run   0.300 s = 0.30x the time limit (slow, test 012.dat), must stay below 0.50x: held\n"
                   "  1 time-limit runs stopped by the wall clock at 10 s of real time: held\n",
                   0}),
    [](const testing::TestParamInfo<MarginCase>& param) { return param.param.name; });

// The time limits that keep every margin, from made-up runs of one declared solution
// judged under a limit of 1 s with the runs let go to 5 s.
struct TimeLimitsCase {
  const char* name;
  double slowestOk;         // the one passing run that varies; 0: no run passes
  double timeLimitSeconds;  // the run that ran out of time; 0: none
  // Turns the upper end into "at least": a stopped run would have gone on for an unknown time. It
  // has no effect when timeLimitSeconds is 0.
  bool stopped;             // that run was stopped at its CPU limit
  double configured;        // serve.cfg's time limit
  const char* text;         // the lines after the first
  // In milliseconds, and empty where the text says "suggested: none".
  std::optional<long long> suggested;
};

void PrintTo(const TimeLimitsCase& c, std::ostream* os) { *os << c.name; }

class TimeLimitsTest : public testing::TestWithParam<TimeLimitsCase> {};

// Each case is checked twice, as the text the judge prints and as the bare number from the same
// margins, so the two cannot drift apart.
TEST_P(TimeLimitsTest, TellsTheRangeWhereTheConfiguredLimitLiesAndOneToState) {
  const TimeLimitsCase& c = GetParam();
  auto runs = allPassed();
  // Far below the slowestOk of each case that has one, so test 12 alone decides the lower end.
  for (auto& run : runs) run.cpuSeconds = 0.01;
  if (c.slowestOk > 0) {
    fail(runs, 12, Verdict::Ok, c.slowestOk);
  } else {
    // Must come before the time-limit runs are set below, since it gives every run the same
    // verdict and would wipe them out.
    for (auto& run : runs) run.verdict = Verdict::WrongAnswer;
  }
  if (c.timeLimitSeconds > 0) {
    fail(runs, 33, Verdict::TimeLimit, c.timeLimitSeconds);
    // A second run, always stopped at 5 s, is never quicker than test 33. Where both are at 5 s
    // the first of them, test 33, is the one the text names.
    fail(runs, 34, Verdict::TimeLimit, 5);
    runs[32].cpuStopped = c.stopped;
    runs[33].cpuStopped = true;
  }
  const auto outcome = summarise("slow", runs, testPlan());
  const auto margins = dak::jury::measureMargins({&outcome}, 1.0);
  // The 5 is how far the runs were let go, the 5.00x in the heading, and the last value is the
  // limit they were judged by. That limit has a line of its own only in the cases where the
  // configured one differs from it.
  EXPECT_EQ(dak::jury::formatTimeLimits(margins, 5, c.configured, 1.0),
            std::string("time limits that keep every margin (time-limit runs measured up to 5.00x "
                        "the time limit):\n") +
                c.text);
  EXPECT_EQ(dak::jury::suggestedMillis(dak::jury::timeLimitRange(margins)), c.suggested);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TimeLimitsTest,
    testing::Values(
        TimeLimitsCase{"Inside", 0.2, 1.994, false, 1.0,
                       "  above 0.400 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 1.329 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000},
        // Every run that ran out of time was stopped: the upper end is only a floor.
        TimeLimitsCase{"StoppedAtTheCap", 0.206, 5, true, 1.0,
                       "  above 0.412 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to at least 3.333 s: the quickest time-limit run (slow, test 033.dat, "
                       "stopped at its CPU limit) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000},
        TimeLimitsCase{"NoLimitKeepsEveryMargin", 0.45, 1.2, false, 1.0,
                       "  above 0.900 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 0.800 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  no time limit keeps every margin\n"
                       "  serve.cfg's time limit 1.000 s: OUTSIDE\n"
                       "  suggested: none\n",
                       std::nullopt},
        TimeLimitsCase{"ConfiguredBelow", 0.6, 4, false, 1.0,
                       "  above 1.200 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 2.667 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: OUTSIDE\n"
                       "  suggested: time_limit_millis = 2000\n",
                       2000},
        // The accepted run must stay strictly below half the limit, and the time-limit run
        // may end exactly at 1.5 times it.
        TimeLimitsCase{"ConfiguredAtTheEnds", 0.5, 1.5, false, 1.0,
                       "  above 1.000 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 1.000 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  no time limit keeps every margin\n"
                       "  serve.cfg's time limit 1.000 s: OUTSIDE\n"
                       "  suggested: none\n",
                       std::nullopt},
        TimeLimitsCase{"ConfiguredAtTheUpperEnd", 0.3, 1.5, false, 1.0,
                       "  above 0.600 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 1.000 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000},
        // No whole, half or tenth second fits between 0.9 and 0.967 s.
        TimeLimitsCase{"NarrowRange", 0.45, 1.45, false, 1.0,
                       "  above 0.900 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to 0.967 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: OUTSIDE\n"
                       "  suggested: time_limit_millis = 950\n",
                       950},
        TimeLimitsCase{"NoTimeLimitRun", 0.3, 0, false, 2.0,
                       "  above 0.600 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  no time-limit run bounds them from above\n"
                       "  serve.cfg's time limit 2.000 s: inside\n"
                       "  the time limit judged by 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000},
        // Above a floor of the upper end nothing is known.
        TimeLimitsCase{"ConfiguredAboveTheMeasured", 0.25, 5, true, 4.0,
                       "  above 0.500 s: twice the slowest accepted run (slow, test 012.dat)\n"
                       "  up to at least 3.333 s: the quickest time-limit run (slow, test 033.dat, "
                       "stopped at its CPU limit) / 1.50\n"
                       "  serve.cfg's time limit 4.000 s: above what the runs measured\n"
                       "  the time limit judged by 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000},
        TimeLimitsCase{"NoAcceptedRun", 0, 3, false, 1.0,
                       "  no accepted run bounds them from below\n"
                       "  up to 2.000 s: the quickest time-limit run (slow, test 033.dat) / 1.50\n"
                       "  serve.cfg's time limit 1.000 s: inside\n"
                       "  suggested: time_limit_millis = 1000\n",
                       1000}),
    [](const testing::TestParamInfo<TimeLimitsCase>& param) { return param.param.name; });

// Here the real valuer is started. Test 40 lies in group 5, so that group's 20 points are lost and
// the other four groups give 80.
TEST(ValuerCallTest, TakesThePointsOfThePackagesValuer) {
  auto runs = allPassed();
  fail(runs, 40, Verdict::TimeLimit, 2);
  EXPECT_EQ(dak::jury::askValuer(VALUER_PATH, runs), 80);
}

// A valuer that fails must stop the judging with a message that holds both its exit status and its
// own words, or nobody could tell why there are no points.
TEST(ValuerCallTest, KeepsWhatAFailingValuerSaid) {
  const dak::testing::ScratchDir dir;
  // A shell script stands in for the valuer. It fails whatever it is given, so the runs passed to
  // it below can be good ones.
  dir.write("valuer", "#!/bin/sh\necho 'cannot read the verdicts' >&2\nexit 43\n");
  // The script is started as a program, which needs the execute permission.
  std::filesystem::permissions(dir.path() / "valuer", std::filesystem::perms::owner_all);
  try {
    // Reaching the next line means that no exception came, which is a failure too. The try block
    // is used because the message itself is compared afterwards.
    dak::jury::askValuer((dir.path() / "valuer").string(), allPassed());
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& error) {
    // The line break that echo puts after the text is not part of the message.
    EXPECT_STREQ(error.what(), "the valuer exited with status 43, not with its points; its standard "
                               "error: cannot read the verdicts");
  }
}

struct BadDeclaration {
  const char* name;
  // The whole content of the declarations file, with its line breaks, since the line numbers in
  // the errors depend on them.
  const char* text;
  // Only what follows the file's path in the message: the path lies in a scratch directory and is
  // put in front by the test.
  const char* error;
};

void PrintTo(const BadDeclaration& c, std::ostream* os) { *os << c.name; }

class DeclarationsTest : public testing::TestWithParam<BadDeclaration> {};

TEST_P(DeclarationsTest, NamesTheLineOfAMalformedEntry) {
  const dak::testing::ScratchDir dir;
  dir.write("expected.txt", GetParam().text);
  try {
    // The 6 is the number of group outcomes each entry must have, and it returns in the message of
    // the case with too few.
    dak::jury::readDeclarations(dir.path() / "expected.txt", 6);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), (dir.path() / "expected.txt").string() + GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DeclarationsTest,
    testing::Values(
        BadDeclaration{"NoTotal", "# fine\n\na\n", ":3: expected the total after the name"},
        BadDeclaration{"UnknownWord", "a 100 OK OK OK OK OK XX\n", ":1: not OK, a verdict or *: XX"},
        BadDeclaration{"TooFewGroups", "a 100 OK OK OK OK OK\n", ":1: expected 6 group outcomes"},
        BadDeclaration{"TwiceTheSame", "a 1 * * * * * *\na 2 * * * * * *\n", ":2: a second line for a"}),
    [](const testing::TestParamInfo<BadDeclaration>& param) { return param.param.name; });

// Reads the declarations that come with the package, so a mistake in that file is found here and
// not only in a full judging.
TEST(DeclarationsTest, ThePackagesOwnDeclareAllSix) {
  const auto declarations = dak::jury::readDeclarations(PACKAGE_DECLARATIONS, 6);
  // With the six names looked up below this means exactly those: a name cannot fill two places,
  // because the reader refuses a second line for it.
  ASSERT_EQ(declarations.size(), 6U);
  for (const char* name : {"dak_kq", "dak_kq_bug2", "dak_kq_slow", "dak_unchecked", "dak_vector",
                           "dak_vector_unsorted"}) {
    // A null pointer is the answer for a name that has no entry.
    EXPECT_NE(dak::jury::findDeclaration(declarations, name), nullptr) << name;
  }
}

}  // namespace
