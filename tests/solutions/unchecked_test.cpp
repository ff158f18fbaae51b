// Black-box tests of dak_unchecked: no check, the cost formula for every item, also one
// already at the target, and 32-bit arithmetic that wraps.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "solution_cases.h"

namespace {

using dak::testing::answers;
using dak::testing::expectRun;
using dak::testing::givesUp;
using dak::testing::Program;
using dak::testing::solve;

// The program as built, and the same source built without optimisation.
const Program builds[] = {{"dak_unchecked", DAK_UNCHECKED_PATH},
                          {"dak_unchecked_unoptimized", DAK_UNCHECKED_UNOPTIMIZED_PATH}};

struct UncheckedCase {
  const char* name;
  std::optional<std::string> input;  // nothing: no dak.in at all
  const char* answer;                // nothing: the run gives up with `message`
  const char* message;
};

void PrintTo(const UncheckedCase& testCase, std::ostream* os) { *os << testCase.name; }

const UncheckedCase uncheckedCases[] = {
    {"NoInputFile", std::nullopt, "0\n", nullptr},
    {"EmptyInput", "", "0\n", nullptr},
    {"NoItems", "0 5 5\n", "0\n", nullptr},
    {"NegativeCount", "-3 5 5\n0 1\n", "0\n", nullptr},
    // within the limits and every item below the target: the reference's answer
    {"LikeTheReferenceBelowTarget", "3 5 10\n9 1\n8 1\n0 1\n", "2\n", nullptr},
    {"WorkedExample", "3 10 10\n4 3\n0 3\n9 0\n", "2\n", nullptr},
    // an item without gain costs the budget plus one, also at the target
    {"AtTargetWithoutGain", "1 1 5\n5 0\n", "0\n", nullptr},
    {"NoBudgetAtTargetWithoutGain", "1 0 5\n5 0\n", "0\n", nullptr},
    // the costs (K = 5, gain 10) of items at or above the target, each told apart by how
    // much of the budget it leaves for a second item of cost 1, 2 or 3
    {"AtTargetCostsNothing", "2 0 5\n5 10\n4 1\n", "1\n", nullptr},
    {"JustAboveTargetCostsOne", "2 1 5\n6 10\n4 1\n", "1\n", nullptr},
    {"OneGainAboveCostsMinusOne", "2 0 5\n15 10\n4 1\n", "2\n", nullptr},
    {"OneGainAboveLeavesOnlyOne", "2 0 5\n15 10\n3 1\n", "1\n", nullptr},
    {"TwoGainsAboveCostsMinusTwo", "2 0 5\n25 10\n3 1\n", "2\n", nullptr},
    {"TwoGainsAboveLeavesOnlyTwo", "2 0 5\n25 10\n2 1\n", "1\n", nullptr},
    {"BetweenGainsRoundsUpToNothing", "2 0 5\n16 10\n4 1\n", "1\n", nullptr},
    {"BetweenGainsRoundsUpToMinusOne", "2 0 5\n26 10\n4 1\n", "2\n", nullptr},
    // d = -2 with gain 3: quotient 0, remainder -2, cost 1
    {"RemainderBelowTarget", "1 1 5\n7 3\n", "1\n", nullptr},
    {"RemainderBelowTargetOverBudget", "1 0 5\n7 3\n", "0\n", nullptr},
    // costs -1 and 2: taking the first raises what is left to 2, which pays the second
    {"NegativeCostRaisesTheBudget", "2 1 5\n15 10\n5 0\n", "2\n", nullptr},
    // each costs 1 - 10^9; after two, what is left wraps to below the third cost
    {"BudgetWraps", "3 1000000000 1\n1000000000 1\n1000000000 1\n1000000000 1\n", "2\n", nullptr},
    // the budget plus one wraps to INT_MIN; what is left then wraps to -1, short of cost 0
    {"BudgetPlusOneWraps", "2 2147483647 5\n0 0\n5 1\n", "1\n", nullptr},
    // 2147483647 - (-1) wraps to INT_MIN, a cost the empty budget pays
    {"DistanceWraps", "1 0 2147483647\n-1 1\n", "1\n", nullptr},
    // INT_MIN / -1 wraps to INT_MIN like every other result
    {"QuotientWraps", "1 0 -2147483648\n0 -1\n", "1\n", nullptr},
    // a missing item reads as (0, 0), which costs the budget plus one
    {"MissingItemsReadAsZero", "3 2 5\n4 1\n", "1\n", nullptr},
    {"CountAtTableSize", "1000000 1 1\n", "0\n", nullptr},
    {"CountAboveTableSize", "1000001 1 1\n0 1\n", nullptr,
     "N = 1000001 exceeds the table of 1000000 items\n"},
    {"CountAtIntMax", "2147483647 1 1\n0 1\n", nullptr,
     "N = 2147483647 exceeds the table of 1000000 items\n"},
};

class UncheckedTest : public ::testing::TestWithParam<std::tuple<Program, UncheckedCase>> {};

TEST_P(UncheckedTest, Answers) {
  const auto& [program, testCase] = GetParam();
  expectRun(solve(program, testCase.input), testCase.answer != nullptr
                                                ? answers(testCase.answer)
                                                : givesUp("dak_unchecked", testCase.message));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, UncheckedTest,
    ::testing::Combine(::testing::ValuesIn(builds), ::testing::ValuesIn(uncheckedCases)),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param).name;
    });

}  // namespace
