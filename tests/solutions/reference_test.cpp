// Black-box tests of the reference solution and its second build: the real executables,
// each run in a fresh directory holding dak.in.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "solution_cases.h"

namespace {

using dak::testing::answers;
using dak::testing::expectRun;
using dak::testing::failsCheck;
using dak::testing::Program;
using dak::testing::solve;
using dak::testing::SolutionRun;

const Program reference{"dak_kq", DAK_KQ_PATH};
const Program secondBuild{"dak_kq_bug2", DAK_KQ_BUG2_PATH};

void expectAnswer(const SolutionRun& run, const std::string& answer) {
  expectRun(run, answers(answer));
}

// A failed check ends the process abnormally, names the program's own source and line,
// and leaves dak.out existing and empty.
void expectFailedCheck(const SolutionRun& run, const Program& program, int line) {
  expectRun(run, failsCheck(program.name, line));
}

struct AnswerCase {
  const char* name;
  const char* input;
  const char* answer;
};

const AnswerCase answerCases[] = {
    // costs 2, 4 and C + 1: the count stops at the item that can never reach the target
    {"WorkedExample", "3 10 10\n4 3\n0 3\n9 0\n", "2\n"},
    {"EveryItemAffordable", "3 100 10\n0 1\n0 2\n0 5\n", "3\n"},
    // costs 10, 5 and 2: a cost equal to what is left is still taken
    {"BudgetEqualToTwoCheapest", "3 7 10\n0 1\n0 2\n0 5\n", "2\n"},
    {"BudgetEqualToAll", "3 17 10\n0 1\n0 2\n0 5\n", "3\n"},
    {"BudgetOneShortOfAll", "3 16 10\n0 1\n0 2\n0 5\n", "2\n"},
    {"InputOrderDoesNotMatter", "3 2 10\n5 1\n9 1\n9 1\n", "2\n"},
    {"ItemAtTargetCostsNothing", "2 1 5\n5 0\n0 0\n", "1\n"},
    {"ItemAboveTargetWithoutGain", "2 1 5\n7 0\n0 0\n", "1\n"},
    {"SingleItemNeverReaches", "1 5 1\n0 0\n", "0\n"},
    {"SingleItemAtTarget", "1 5 1\n1 0\n", "1\n"},
    {"CheapestAboveBudget", "2 1 10\n0 1\n0 2\n", "0\n"},
    // ceil(6 / 3) and ceil(6 / 4): an exact division and one with a remainder
    {"ExactAndInexactDivision", "2 3 10\n4 3\n4 4\n", "1\n"},
    {"LargestGainCostsOne", "1 1 10\n9 1000000000\n", "1\n"},
    {"LargestSingleCost", "1 1000000000 1000000000\n0 1\n", "1\n"},
    {"LargestSingleCostOverBudget", "1 999999999 1000000000\n0 1\n", "0\n"},
    {"ValueLimitsAccepted", "4 1 1000000000\n0 1000000000\n1000000000 0\n0 0\n1 1000000000\n",
     "2\n"},
    {"SmallestHeader", "1 1 1\n0 1\n", "1\n"},
    {"AllOnOneLine", "3 10 10 4 3 0 3 9 0", "2\n"},
    {"SpreadOverLines", "3\n10\n\n10 4\n3 0\n3\n9\t0\r\n", "2\n"},
    {"SignsAccepted", "+3 +10 10\n4 +3\n0 3\n9 0\n", "2\n"},
    {"NumbersAfterTheLastItemIgnored", "1 5 10\n9 1\n-7 x 4294967296\n", "1\n"},
};

const Program programs[] = {reference, secondBuild};

class ReferenceAnswerTest
    : public ::testing::TestWithParam<std::tuple<Program, AnswerCase>> {};

TEST_P(ReferenceAnswerTest, WritesTheAnswer) {
  const auto& [program, testCase] = GetParam();
  expectAnswer(solve(program, std::string(testCase.input)), testCase.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReferenceAnswerTest,
    ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(answerCases)),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param).name;
    });

void PrintTo(const AnswerCase& testCase, std::ostream* os) { *os << testCase.name; }

struct CheckCase {
  const char* name;
  std::optional<std::string> input;  // nothing: no dak.in at all
  int line;
};

void PrintTo(const CheckCase& testCase, std::ostream* os) { *os << testCase.name; }

const CheckCase checkCases[] = {
    {"NoInputFile", std::nullopt, 27},
    {"EmptyInput", std::string(""), 27},
    {"HeaderOfTwoNumbers", std::string("1 5\n"), 27},
    {"NoItems", std::string("0 5 5\n"), 27},
    {"NegativeCount", std::string("-1 5 5\n"), 27},
    {"CountAboveLimit", std::string("1000001 5 5\n0 1\n"), 27},
    {"NoBudget", std::string("1 0 5\n0 1\n"), 27},
    {"BudgetAboveLimit", std::string("1 1000000001 5\n0 1\n"), 27},
    {"NoTarget", std::string("1 5 0\n0 1\n"), 27},
    {"TargetAboveLimit", std::string("1 5 1000000001\n0 1\n"), 27},
    // 4294967296 would wrap to 0 and 4294967297 to 1: out-of-range numbers never wrap in
    {"CountWrappingIntoRange", std::string("4294967297 5 5\n0 1\n"), 27},
    {"BudgetWrappingIntoRange", std::string("1 4294967301 5\n0 1\n"), 27},
    {"TargetFarBeyondRange", std::string("1 5 99999999999999999999999999\n0 1\n"), 27},
    {"TargetFarBelowRange", std::string("1 5 -99999999999999999999999999\n0 1\n"), 27},
    {"WordInHeader", std::string("1 five 5\n0 1\n"), 27},
    {"NegativeStart", std::string("1 5 5\n-1 1\n"), 31},
    {"StartAboveLimit", std::string("1 5 5\n1000000001 1\n"), 31},
    {"NegativeGain", std::string("1 5 5\n0 -1\n"), 31},
    {"GainAboveLimit", std::string("1 5 5\n0 1000000001\n"), 31},
    {"StartWrappingIntoRange", std::string("1 5 5\n4294967296 1\n"), 31},
    {"GainWrappingIntoRange", std::string("1 5 5\n0 4294967297\n"), 31},
    {"GainFarBeyondRange", std::string("1 5 5\n0 123456789012345678901234567890\n"), 31},
    // an item that cannot be read never takes the values of the item before it
    {"FewerItemsThanAnnounced", std::string("3 5 5\n0 1\n0 1\n"), 31},
    {"ItemWithoutGain", std::string("2 5 5\n0 1\n0"), 31},
    {"WordInItem", std::string("2 5 5\n0 1\nx 1\n"), 31},
    {"WordAsGain", std::string("2 5 5\n0 1\n0 y\n"), 31},
};

class ReferenceCheckTest : public ::testing::TestWithParam<std::tuple<Program, CheckCase>> {};

TEST_P(ReferenceCheckTest, StopsAtTheCheck) {
  const auto& [program, testCase] = GetParam();
  expectFailedCheck(solve(program, testCase.input), program, testCase.line);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReferenceCheckTest,
    ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(checkCases)),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param).name;
    });

class ReferenceProgramTest : public ::testing::TestWithParam<Program> {};

TEST_P(ReferenceProgramTest, AcceptsTheLargestCount) {
  std::string input = "1000000 1000000000 1000000000\n";
  for (int i = 0; i < 1000000; ++i) {
    input += "0 1000000000\n";  // every item costs exactly 1
  }
  expectAnswer(solve(GetParam(), input), "1000000\n");
}

// The third item would fail its check, but the item before it fails first: nothing after
// a failed item is read, and nothing is written.
TEST_P(ReferenceProgramTest, StopsAtAFailingItemInTheMiddle) {
  expectFailedCheck(solve(GetParam(), std::string("3 5 5\n0 1\n-1 5\n1000000001 0\n")),
                    GetParam(), 31);
}

INSTANTIATE_TEST_SUITE_P(Builds, ReferenceProgramTest, ::testing::ValuesIn(programs),
                         [](const auto& test) { return std::string(test.param.name); });

// The brute force knows nothing of sorting: it tries every subset of the items and keeps
// the largest one whose costs fit the budget, each cost found as the least number of
// units that lifts the item to the target.
int bruteForceAnswer(std::int64_t budget, std::int64_t target,
                     const std::vector<std::pair<std::int64_t, std::int64_t>>& items) {
  const std::int64_t never = -1;
  std::vector<std::int64_t> costs;
  for (const auto& [start, gain] : items) {
    if (start >= target) {
      costs.push_back(0);
    } else if (gain == 0) {
      costs.push_back(never);
    } else {
      costs.push_back((target - start + gain - 1) / gain);
    }
  }
  int best = 0;
  for (unsigned subset = 0; subset < (1U << items.size()); ++subset) {
    std::int64_t spent = 0;
    int count = 0;
    bool possible = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if ((subset >> i & 1U) != 0) {
        possible = possible && costs[i] != never;
        spent += costs[i];
        ++count;
      }
    }
    if (possible && spent <= budget && count > best) {
      best = count;
    }
  }
  return best;
}

TEST(ReferenceOptimumTest, CheapestFirstIsTheLargestAffordableSet) {
  std::mt19937 random(20261222);
  const auto pick = [&random](std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
  };
  for (int trial = 0; trial < 150; ++trial) {
    const bool huge = trial % 10 == 9;  // now and then values near the limits
    const std::int64_t limit = huge ? 1000000000 : 40;
    const auto count = static_cast<std::size_t>(pick(1, 12));
    const std::int64_t budget = pick(1, huge ? limit : 60);
    const std::int64_t target = pick(1, limit);
    std::vector<std::pair<std::int64_t, std::int64_t>> items;
    std::string input =
        std::to_string(count) + " " + std::to_string(budget) + " " + std::to_string(target) + "\n";
    for (std::size_t i = 0; i < count; ++i) {
      items.emplace_back(pick(0, limit), pick(0, huge ? limit : 8));
      input += std::to_string(items.back().first) + " " + std::to_string(items.back().second) + "\n";
    }
    SCOPED_TRACE(input);
    expectAnswer(solve(reference, input),
                 std::to_string(bruteForceAnswer(budget, target, items)) + "\n");
  }
}

}  // namespace
