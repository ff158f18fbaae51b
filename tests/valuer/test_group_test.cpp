/*
 * Checks how a test group turns its constructor arguments into points for single tests, and when
 * it counts as acceptable. Construction settles the state: an even division of the score, or a
 * parsed list of scores that either fits the range or empties the group. testScore and
 * isAcceptable then answer from that state, so the tests build a group, compare its public fields
 * and ask these methods. Tables hold the cases for splitting, parsing and acceptance; the single
 * tests cover points from a list, repeated warnings and a list shortened after construction.
 */
#include "test_group.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "valuer_test_support.h"

namespace {
using dak::testing::CaseName;
using dak::valuer::AllOrNothing;
using dak::valuer::EvenSplit;
using dak::valuer::ListedScores;
using dak::valuer::TestGroup;
using dak::testing::stderrOf;

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t lastTestNumber = std::numeric_limits<std::uint32_t>::max();

// --- The split rule and the points of single tests, for every kind but a parsed list.

struct SplitCase {
  const char* name;
  std::int32_t kind;
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t score;
  std::int32_t perTest;
  // Takes the sign of the score, as C++ division truncates toward zero: -20 over 3 tests gives -6
  // and -2.
  std::int32_t remainder;
  std::vector<std::pair<std::uint32_t, std::int32_t>> testScores;  // test, its points
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TestGroupSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TestGroupSplitTest, SpreadsTheScoreOverTheRange) {
  const SplitCase& c = GetParam();
  const TestGroup group(c.kind, c.first, c.last, c.score, "");
  EXPECT_EQ(group.kind, c.kind);
  EXPECT_EQ(group.first, c.first);
  EXPECT_EQ(group.last, c.last);
  EXPECT_EQ(group.score, c.score);
  EXPECT_EQ(group.perTest, c.perTest);
  EXPECT_EQ(group.remainder, c.remainder);
  // No case here parses a list, not even the ListedScores one, whose range has a single test.
  EXPECT_TRUE(group.testScores.empty());
  for (const auto& [test, points] : c.testScores) {
    EXPECT_EQ(group.testScore(test), points) << "test " << test;
  }
}

// The last `remainder` tests of an even split earn one point more: 20 over tests 3 to 10 gives 2
// each with 4 left, so 3 to 6 earn 2 and 7 to 10 earn 3. With a negative remainder, -20 over 3
// gives -6 + 1 = -5 for each test. A range whose last test lies before its first leaves both
// numbers 0.
INSTANTIATE_TEST_SUITE_P(
    Groups, TestGroupSplitTest,
    ::testing::Values(
        SplitCase{"TwentyOverThree", EvenSplit, 1, 3, 20, 6, 2, {{0, 0}, {1, 6}, {2, 7}, {3, 7}, {4, 0}}},
        SplitCase{"TwentyOverEight", EvenSplit, 3, 10, 20, 2, 4,
                  {{2, 0}, {3, 2}, {6, 2}, {7, 3}, {10, 3}, {11, 0}}},
        SplitCase{"SevenOverTwo", EvenSplit, 1, 2, 7, 3, 1, {{1, 3}, {2, 4}}},
        // Truncation toward zero; the negative remainder gives every test the extra point.
        SplitCase{"NegativeOverThree", EvenSplit, 4, 6, -20, -6, -2, {{4, -5}, {5, -5}, {6, -5}}},
        SplitCase{"LowestOverThree", EvenSplit, 1, 3, int32Min, -715827882, -2,
                  {{1, -715827881}, {3, -715827881}}},
        SplitCase{"HighestOnOneTest", EvenSplit, 7, 7, int32Max, int32Max, 0, {{7, int32Max}}},
        // 2^31 tests: a divisor that would turn negative in 32 bits.
        SplitCase{"LowestOverTwoToThe31", EvenSplit, 1, 2147483648u, int32Min, -1, 0,
                  {{1, -1}, {2147483648u, -1}, {2147483649u, 0}}},
        // 2^32 tests: a divisor that would wrap to 0 in 32 bits.
        SplitCase{"EveryTestNumber", EvenSplit, 0, lastTestNumber, 5, 0, 5,
                  {{0, 0}, {lastTestNumber - 5, 0}, {lastTestNumber - 4, 1}, {lastTestNumber, 1}}},
        SplitCase{"EmptyRange", EvenSplit, 5, 3, 20, 0, 0, {{3, 0}, {4, 0}, {5, 0}}},
        // The split runs for every kind, but only an even split earns points per test.
        SplitCase{"AllOrNothingEarnsNothingPerTest", AllOrNothing, 1, 3, 20, 6, 2,
                  {{1, 0}, {2, 0}, {3, 0}}},
        SplitCase{"UnknownKind", 7, 1, 3, 20, 6, 2, {{1, 0}, {3, 0}}},
        SplitCase{"LowestKind", int32Min, 1, 3, 20, 6, 2, {{2, 0}}},
        // A single-test list ignores its text; its one test has no entry.
        SplitCase{"SingleTestList", ListedScores, 5, 5, 10, 10, 0, {{5, 0}}}),
    CaseName());

// --- Parsing of a score list.

struct ListCase {
  const char* name;
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t score;
  std::string text;
  std::vector<std::int32_t> entries;  // none: the group is emptied
  // The larger of the given score and the 32-bit sum of the entries; an emptied group keeps the
  // given score.
  std::int32_t scoreAfter;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class TestGroupListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(TestGroupListTest, BuildsTheListOrEmptiesTheGroup) {
  const ListCase& c = GetParam();
  const TestGroup group(ListedScores, c.first, c.last, c.score, c.text);
  EXPECT_EQ(group.kind, ListedScores);
  EXPECT_EQ(group.testScores, c.entries);
  EXPECT_EQ(group.score, c.scoreAfter);
  // A parsed list takes its points from the entries, so the split's numbers are 0; the unparsed
  // single-test list keeps them.
  EXPECT_EQ(group.perTest, 0);
  EXPECT_EQ(group.remainder, 0);
  if (c.entries.empty()) {
    // An emptied group becomes the range 0 to 0, which isAcceptable refuses as a single test.
    EXPECT_EQ(group.first, 0u);
    EXPECT_EQ(group.last, 0u);
  } else {
    EXPECT_EQ(group.first, c.first);
    EXPECT_EQ(group.last, c.last);
  }
}

// A list is kept when it has exactly as many entries as the range has tests; one too few or too
// many empties the group. TooFewEntries leaves the score at 0 though 5 + 5 would raise it. In
// SumWrapsIntoRange the first two entries add up to -2 in 32 bits and the 3 makes it 1, above the
// given 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, TestGroupListTest,
    ::testing::Values(
        ListCase{"SingleSpaces", 1, 3, 0, "5 5 10", {5, 5, 10}, 20},
        ListCase{"RunsOfSpaces", 1, 3, 30, "  5   5 10  ", {5, 5, 10}, 30},
        ListCase{"ScoreAboveTheSumStays", 4, 6, 100, "1 2 3", {1, 2, 3}, 100},
        ListCase{"NegativeEntryRaisesScoreToTheSum", 1, 3, 7, "-5 10 15", {-5, 10, 15}, 20},
        // atoi: a word gives 0, digits before letters count, a lone sign gives 0.
        ListCase{"WordGivesZero", 1, 3, 0, "x 2 3", {0, 2, 3}, 5},
        ListCase{"DigitsBeforeLetters", 1, 3, 0, "12abc 3 +4", {12, 3, 4}, 19},
        ListCase{"LoneSigns", 1, 3, 0, "- + 3", {0, 0, 3}, 3},
        // Only the space separates; white space at a token's start is skipped by atoi.
        ListCase{"WhiteSpaceInsideTokens", 1, 3, 0, "\n7 \t8 9\r", {7, 8, 9}, 24},
        ListCase{"TabDoesNotSeparate", 1, 3, 0, "5\t5 10", {}, 0},
        ListCase{"TooFewEntries", 1, 3, 0, "5 5", {}, 0},
        ListCase{"TooManyEntries", 1, 3, 9, "5 5 10 1", {}, 9},
        ListCase{"EmptyText", 1, 3, 0, "", {}, 0},
        ListCase{"OnlySpaces", 1, 3, 4, "   ", {}, 4},
        // A range too large for any text.
        ListCase{"EveryTestNumber", 0, lastTestNumber, 1, "1 2", {}, 1},
        // Beyond the 32-bit range a token takes the nearest end of it.
        // The sum int32Max + int32Min + int32Min wraps to int32Max.
        ListCase{"JustOutsideTheRange", 1, 3, 0, "2147483648 -2147483649 -2147483648",
                 {int32Max, int32Min, int32Min}, int32Max},
        ListCase{"FarOutsideTheRange", 1, 2, 0, "99999999999999999999999 -99999999999999999999",
                 {int32Max, int32Min}, 0},
        // The sum wraps: int32Max + 1 is int32Min, below the score.
        ListCase{"SumWraps", 1, 2, 0, "2147483647 1", {int32Max, 1}, 0},
        ListCase{"SumWrapsIntoRange", 1, 3, 0, "2147483647 2147483647 3", {int32Max, int32Max, 3},
                 1}),
    CaseName());

TEST(TestGroupListPointsTest, EachTestEarnsItsEntry) {
  const TestGroup group(ListedScores, 11, 13, 0, "5 6 10");
  // An entry is found by the test's distance from `first`: test 12 is 12 - 11 = 1, the second
  // entry, 6. Tests 10 and 14 lie outside the range.
  const std::vector<std::pair<std::uint32_t, std::int32_t>> expected{
      {10, 0}, {11, 5}, {12, 6}, {13, 10}, {14, 0}};
  for (const auto& [test, points] : expected) {
    EXPECT_EQ(group.testScore(test), points) << "test " << test;
  }
}

// One entry for three tests empties the group, whose range 0 to 0 now contains test 0. The score
// stays 7, yet without an entry the test earns 0.
TEST(TestGroupListPointsTest, EmptiedGroupEarnsNothingForTestZero) {
  const TestGroup group(ListedScores, 1, 3, 7, "1");
  ASSERT_EQ(group.first, 0u);
  EXPECT_EQ(group.testScore(0), 0);
}

// --- Acceptability and its warnings.

struct AcceptCase {
  const char* name;
  std::int32_t kind;
  std::uint32_t first;
  std::uint32_t last;
  std::string text;
  bool acceptable;
  std::string err;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class TestGroupAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

// Written once per negative entry, so two of them give the line twice.
constexpr char negativeWarning[] = "! warning: some of tests has negative score\n";

TEST_P(TestGroupAcceptTest, AnswersAndWarns) {
  const AcceptCase& c = GetParam();
  const TestGroup group(c.kind, c.first, c.last, 10, c.text);
  bool acceptable = false;
  EXPECT_EQ(stderrOf([&] { acceptable = group.isAcceptable(); }), c.err);
  EXPECT_EQ(acceptable, c.acceptable);
}

// A group needs at least two tests; its kind is not judged, as UnknownKind shows. EmptiedList has
// negative numbers in its text but gives no warning, because two entries for three tests left no
// list to look through.
INSTANTIATE_TEST_SUITE_P(
    Groups, TestGroupAcceptTest,
    ::testing::Values(
        AcceptCase{"TwoTests", AllOrNothing, 1, 2, "", true, ""},
        AcceptCase{"SingleTest", AllOrNothing, 5, 5, "", false, ""},
        AcceptCase{"EmptyRange", EvenSplit, 3, 2, "", false, ""},
        AcceptCase{"UnknownKind", 9, 1, 2, "", true, ""},
        AcceptCase{"EveryTestNumber", EvenSplit, 0, lastTestNumber, "", true, ""},
        AcceptCase{"List", ListedScores, 1, 3, "5 5 10", true, ""},
        AcceptCase{"ListWithANegativeEntry", ListedScores, 1, 3, "-5 10 15", true, negativeWarning},
        AcceptCase{"ListWithTwoNegativeEntries", ListedScores, 1, 3, "-1 3 -2", true,
                   std::string(negativeWarning) + negativeWarning},
        AcceptCase{"EmptiedList", ListedScores, 1, 3, "-5 -5", false, ""},
        AcceptCase{"SingleTestList", ListedScores, 5, 5, "-10", false, ""}),
    CaseName());

// isAcceptable keeps no note of having warned, so a caller that asks twice gets the line twice.
TEST(TestGroupWarningTest, RepeatsOnEveryCall) {
  const TestGroup group(ListedScores, 1, 2, 0, "-1 5");
  const std::string err = stderrOf([&] {
    EXPECT_TRUE(group.isAcceptable());
    EXPECT_TRUE(group.isAcceptable());
  });
  EXPECT_EQ(err, std::string(negativeWarning) + negativeWarning);
}

// testScores is a public field and can change after construction, so isAcceptable has to compare
// its length with the range again: two entries remain for tests 1 to 3.
TEST(TestGroupWarningTest, ListThatLostEntriesIsRefused) {
  TestGroup group(ListedScores, 1, 3, 0, "1 2 3");
  group.testScores.pop_back();
  EXPECT_FALSE(group.isAcceptable());
  EXPECT_EQ(group.testScore(3), 0);  // no entry: nothing read beyond the list
}

}  // namespace
