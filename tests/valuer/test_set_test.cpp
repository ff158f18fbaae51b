/*
 * Checks how a set collects test groups, judges whether they cover the tests properly and adds up
 * the points for a list of verdicts. addGroup refuses unacceptable groups, but overlaps and gaps
 * get in and are found later by validate. totalScore gives -1 with a message for such a set;
 * otherwise it sums the independent groups first and adds the dependent ones if that sum reaches
 * the threshold. Verdicts come from text parsed by readResults, so the tests also exercise the
 * reader. Small sets built by hand stand beside the problem's own set from makeProblemTestSet.
 */
#include "test_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "problem_test_set.h"
#include "valuer_test_support.h"

namespace {
using dak::testing::CaseName;
using dak::valuer::AllOrNothing;
using dak::valuer::CheckResults;
using dak::valuer::EvenSplit;
using dak::valuer::ListedScores;
using dak::valuer::TestGroup;
using dak::valuer::TestSet;
using dak::testing::allPassed;
using dak::testing::allPassedBut;
using dak::testing::onlyPassed;
using dak::testing::readResults;
using dak::testing::stderrOf;

constexpr std::uint32_t lastTestNumber = std::numeric_limits<std::uint32_t>::max();
constexpr char refusedMessage[] = "! tried to add an incorrect test group, ignored\n";
constexpr char brokenMessage[] = "! unable to calculate the total score: tests set is broken\n";

struct Range {
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t score;
};

// Builds independent all-or-nothing groups with dependent scoring on and a threshold of 0. The
// answer of addGroup is dropped, so a range of fewer than two tests would be missing from the set
// without failing the test.
TestSet setOf(const std::vector<Range>& ranges) {
  TestSet set(1, 0);
  for (const Range& range : ranges) {
    set.addGroup(TestGroup(AllOrNothing, range.first, range.last, range.score, ""), 0);
  }
  return set;
}

CheckResults resultsOf(const std::string& verdicts) { return readResults(verdicts).results; }

// --- Adding groups.

struct AddCase {
  const char* name;
  TestGroup group;
  bool added;
  std::string err;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class TestSetAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(TestSetAddTest, AddsAcceptableGroupsOnly) {
  const AddCase& c = GetParam();
  TestSet set(1, 60);
  // A first group is already in place, so a refusal can be seen to leave the set's size and count
  // as they were.
  ASSERT_TRUE(set.addGroup(TestGroup(AllOrNothing, 1, 2, 0, ""), 0));
  bool added = false;
  EXPECT_EQ(stderrOf([&] { added = set.addGroup(c.group, 1); }), c.err);
  EXPECT_EQ(added, c.added);
  const std::size_t size = c.added ? 2 : 1;
  ASSERT_EQ(set.groups.size(), size);
  // `dependent` runs parallel to `groups`: entry i is the flag passed with group i, so the two
  // must grow together.
  ASSERT_EQ(set.dependent.size(), size);
  if (c.added) {
    EXPECT_EQ(set.groups[1].testScores, c.group.testScores);
    EXPECT_EQ(set.dependent[1], 1);
    // For AlmostEveryTestNumber this is 2 + (2^32 - 3) = 2^32 - 1, the largest count that fits.
    EXPECT_EQ(set.testCount, 2u + static_cast<std::uint32_t>(
                                      dak::valuer::rangeSize(c.group.first, c.group.last)));
  } else {
    EXPECT_EQ(set.testCount, 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, TestSetAddTest,
    ::testing::Values(
        AddCase{"EvenSplit", TestGroup(EvenSplit, 3, 5, 20, ""), true, ""},
        AddCase{"List", TestGroup(ListedScores, 3, 5, 0, "1 2 3"), true, ""},
        AddCase{"ListWithANegativeEntryWarns", TestGroup(ListedScores, 3, 5, 0, "1 -2 3"), true,
                "! warning: some of tests has negative score\n"},
        AddCase{"SingleTest", TestGroup(AllOrNothing, 5, 5, 10, ""), false, refusedMessage},
        AddCase{"EmptiedList", TestGroup(ListedScores, 3, 5, 0, "1 2"), false, refusedMessage},
        // 2^32 - 1 tests: the count stays within 32 bits.
        AddCase{"AlmostEveryTestNumber", TestGroup(AllOrNothing, 3, lastTestNumber, 0, ""), true,
                ""}),
    CaseName());

TEST(TestSetCountTest, RangeOfEveryTestNumberWrapsTheCount) {
  const TestSet set = setOf({{1, 2, 0}, {0, lastTestNumber, 0}});
  EXPECT_EQ(set.testCount, 2u);  // 2 + 2^32 in 32 bits
  // The wrapped count alone would suit a set of tests 1 and 2, so the refusal has to come from the
  // ranges, which overlap and include test 0.
  EXPECT_FALSE(set.validate(-1));
}

// --- Coverage and total checks.

struct ValidateCase {
  const char* name;
  std::vector<Range> ranges;
  // The sum of the range sizes; a test in two ranges counts twice, so Overlap has 3 + 3 = 6.
  std::uint32_t testCount;
  // An expected total of -1 asks about coverage alone, whatever the scores add up to.
  std::vector<std::pair<std::int32_t, bool>> checks;  // expected total, answer
};

void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.name; }

class TestSetValidateTest : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(TestSetValidateTest, ChecksCoverageAndTotal) {
  const ValidateCase& c = GetParam();
  const TestSet set = setOf(c.ranges);
  EXPECT_EQ(set.testCount, c.testCount);
  for (const auto& check : c.checks) {
    bool answer = false;
    // validate answers without a message, even when it refuses; the complaint about a broken set
    // comes from totalScore.
    EXPECT_EQ(stderrOf([&] { answer = set.validate(check.first); }), "");
    EXPECT_EQ(answer, check.second) << "expected total " << check.first;
  }
}

// A valid set covers the tests from 1 to testCount once each, in any order of ranges. Gap counts 4
// tests but holds test 5 and lacks 3; Overlap counts 6 but lacks 6. An empty set is valid with a
// total of 0. In TotalWraps, twice 2147483647 becomes -2 in 32 bits, so neither 0 nor 2147483647
// matches.
INSTANTIATE_TEST_SUITE_P(
    Sets, TestSetValidateTest,
    ::testing::Values(
        ValidateCase{"NoGroups", {}, 0, {{-1, true}, {0, true}, {100, false}}},
        ValidateCase{"Overlap", {{1, 3, 50}, {3, 5, 50}}, 6, {{-1, false}, {100, false}}},
        ValidateCase{"Gap", {{1, 2, 50}, {4, 5, 50}}, 4, {{-1, false}, {100, false}}},
        ValidateCase{"TestZero", {{0, 2, 50}, {3, 4, 50}}, 5, {{-1, false}}},
        ValidateCase{"AnyOrderOfRanges", {{3, 4, 50}, {1, 2, 50}}, 4, {{-1, true}, {100, true}}},
        ValidateCase{"SameRangeTwice", {{1, 2, 50}, {1, 2, 50}}, 4, {{-1, false}}},
        ValidateCase{"ScoresAddUpTo90", {{1, 2, 40}, {3, 4, 50}}, 4,
                     {{-1, true}, {90, true}, {100, false}, {0, false}}},
        // The total wraps like any 32-bit signed sum.
        ValidateCase{"TotalWraps", {{1, 2, 2147483647}, {3, 4, 2147483647}}, 4,
                     {{-1, true}, {0, false}, {2147483647, false}}},
        // A set this large is checked range by range, without a bit per test.
        ValidateCase{"AlmostEveryTestNumber", {{1, lastTestNumber, 100}}, lastTestNumber,
                     {{-1, true}, {100, true}}},
        ValidateCase{"HalvesOfTheTestNumbers", {{2147483648u, lastTestNumber, 0}, {1, 2147483647u, 0}},
                     lastTestNumber, {{0, true}}}),
    CaseName());

// --- Scoring of the problem's set: the threshold and the dependent groups.

struct ProblemCase {
  const char* name;
  std::int32_t dependentScoring;
  std::string verdicts;
  std::int32_t total;
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class TestSetProblemScoringTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TestSetProblemScoringTest, ScoresDependentGroupsFromTheThreshold) {
  const ProblemCase& c = GetParam();
  TestSet set = dak::valuer::makeProblemTestSet();
  set.dependentScoring = c.dependentScoring;
  const CheckResults results = resultsOf(c.verdicts);
  EXPECT_EQ(stderrOf([&] { EXPECT_EQ(set.totalScore(results), c.total); }), "");
}

// Passing everything earns 60 from the independent groups and 40 from the dependent ones. With
// test 5 failed the independent sum drops to 40, below the threshold, and the dependent points are
// lost though their tests passed. With 50 verdicts the missing tests count as failed and cost 20
// dependent points. FailedRead has no verdicts and gives 0, not the -1 of a broken set.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, TestSetProblemScoringTest,
    ::testing::Values(
        ProblemCase{"AllPassed", 1, allPassed(54), 100},
        ProblemCase{"FirstGroupIsWorthNothing", 1, allPassedBut(54, {1}), 100},
        ProblemCase{"ThresholdReachedExactly", 1, onlyPassed(54, 1, 30), 60},
        ProblemCase{"BelowTheThreshold", 1, allPassedBut(54, {5}), 40},
        ProblemCase{"FewerVerdictsThanTests", 1, allPassed(50), 80},
        ProblemCase{"FailedRead", 1, "0", 0},
        ProblemCase{"DependentScoringOff", 0, allPassed(54), 60},
        ProblemCase{"DependentScoringAnyOtherValue", -7, allPassed(54), 100}),
    CaseName());

TEST(TestSetProblemTableTest, CoversTheProblemsTestsWithItsPoints) {
  const TestSet set = dak::valuer::makeProblemTestSet();
  EXPECT_EQ(set.testCount, 54u);
  EXPECT_EQ(set.groups.size(), 6u);
  // The first four groups make up the sum compared with the threshold; the last two wait for its
  // outcome.
  EXPECT_EQ(set.dependent, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1}));
  EXPECT_TRUE(set.validate(dak::valuer::problemTotalScore));
}

struct ThresholdCase {
  const char* name;
  std::int32_t dependentScoring;
  std::int32_t threshold;
  std::int32_t total;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class TestSetThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Independent tests 1 and 2 worth 20, dependent tests 3 and 4 worth 30; all passed.
TEST_P(TestSetThresholdTest, ComparesTheIndependentSum) {
  const ThresholdCase& c = GetParam();
  TestSet set(c.dependentScoring, c.threshold);
  set.addGroup(TestGroup(AllOrNothing, 1, 2, 20, ""), 0);
  set.addGroup(TestGroup(AllOrNothing, 3, 4, 30, ""), 1);
  EXPECT_EQ(set.totalScore(resultsOf(allPassed(4))), c.total);
}

// The dependent 30 points are added when the independent sum is at least the threshold: 20 meets
// 20 and gives 50, but misses 21 and stays 20. ScoringOff meets its threshold of 0 and still gives
// 20, since a dependentScoring of 0 rules the dependent groups out.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, TestSetThresholdTest,
    ::testing::Values(ThresholdCase{"Equal", 1, 20, 50}, ThresholdCase{"Above", 1, 21, 20},
                      ThresholdCase{"Negative", 1, -5, 50},
                      ThresholdCase{"Lowest", 1, std::numeric_limits<std::int32_t>::min(), 50},
                      ThresholdCase{"ScoringOff", 0, 0, 20}),
    CaseName());

// --- The points of each kind.

struct KindCase {
  const char* name;
  TestGroup group;
  std::string verdicts;
  std::int32_t total;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TestSetGroupPointsTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TestSetGroupPointsTest, EarnsByItsKind) {
  const KindCase& c = GetParam();
  // With one independent group in the set, the total is that group's points alone.
  TestSet set(0, 0);
  ASSERT_TRUE(set.addGroup(c.group, 0));
  EXPECT_EQ(set.totalScore(resultsOf(c.verdicts)), c.total);
}

// An even split of 20 over three tests is 6, 7, 7, so tests 2 and 3 earn 14. All-or-nothing needs
// a passed verdict for every test of the range, and a missing one counts as failed. HugeEvenSplit
// has 0 points per test and a remainder of 100 that goes to the last 100 test numbers, far beyond
// the three verdicts.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TestSetGroupPointsTest,
    ::testing::Values(
        KindCase{"EvenSplitLastTwo", TestGroup(EvenSplit, 1, 3, 20, ""), onlyPassed(3, 2, 3), 14},
        KindCase{"EvenSplitFirstOnly", TestGroup(EvenSplit, 1, 3, 20, ""), onlyPassed(3, 1, 1), 6},
        KindCase{"EvenSplitNegative", TestGroup(EvenSplit, 1, 3, -20, ""), allPassed(3), -15},
        KindCase{"ListFirstAndLast", TestGroup(ListedScores, 1, 3, 0, "5 6 10"),
                 allPassedBut(3, {2}), 15},
        // The sum of points wraps in 32 bits.
        KindCase{"ListSumWraps", TestGroup(ListedScores, 1, 2, 0, "2147483647 1"), allPassed(2),
                 std::numeric_limits<std::int32_t>::min()},
        KindCase{"AllOrNothingFull", TestGroup(AllOrNothing, 1, 3, 20, ""), allPassed(3), 20},
        KindCase{"AllOrNothingOneFailed", TestGroup(AllOrNothing, 1, 3, 20, ""),
                 allPassedBut(3, {3}), 0},
        KindCase{"AllOrNothingVerdictMissing", TestGroup(AllOrNothing, 1, 3, 20, ""), allPassed(2),
                 0},
        KindCase{"UnknownKind", TestGroup(5, 1, 3, 20, ""), allPassed(3), 0},
        // Billions of tests, three verdicts: the walk stops at the last verdict.
        KindCase{"HugeEvenSplit", TestGroup(EvenSplit, 1, lastTestNumber, 100, ""), allPassed(3),
                 0},
        KindCase{"HugeAllOrNothing", TestGroup(AllOrNothing, 1, lastTestNumber, 100, ""),
                 allPassed(3), 0}),
    CaseName());

// --- Broken sets and inconsistent results.

TEST(TestSetBrokenTest, TotalIsMinusOneWithAMessageOnEveryCall) {
  // Test 3 is in no range, so the set is broken although all five verdicts pass.
  const TestSet set = setOf({{1, 2, 50}, {4, 5, 50}});
  const CheckResults results = resultsOf(allPassed(5));
  const std::string err = stderrOf([&] {
    EXPECT_EQ(set.totalScore(results), -1);
    EXPECT_EQ(set.totalScore(results), -1);
  });
  EXPECT_EQ(err, std::string(brokenMessage) + brokenMessage);
}

// A set without groups passes the coverage check, so the total is 0 rather than -1.
TEST(TestSetBrokenTest, EmptySetScoresZero) {
  const TestSet set(1, 60);
  EXPECT_EQ(set.totalScore(resultsOf(allPassed(3))), 0);
}

// Results whose count claims more verdicts than they hold bits: the missing ones fail.
TEST(TestSetInconsistentResultsTest, ScoringNeverReadsBeyondTheBits) {
  const TestSet set = setOf({{1, 2, 30}, {3, 4, 70}});
  CheckResults results = resultsOf(allPassed(2));
  // The count now claims 4 verdicts while `passed` holds 2 bits. Tests 3 and 4 must fail by the
  // size of the bits, which leaves the first group's 30.
  results.testCount = 4;
  EXPECT_EQ(set.totalScore(results), 30);
}

}  // namespace
