// Black-box tests of dak_vector and dak_vector_unsorted: the fixed cost of an item that
// never reaches the target, a count that examines every cost, the answer without a
// newline, and input order instead of cheapest first in the second program.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "solution_cases.h"

namespace {

using dak::testing::answers;
using dak::testing::expectRun;
using dak::testing::Program;
using dak::testing::solve;

const Program sorted{"dak_vector", DAK_VECTOR_PATH};
const Program unsorted{"dak_vector_unsorted", DAK_VECTOR_UNSORTED_PATH};

struct VectorCase {
  const char* name;
  std::optional<std::string> input;  // nothing: no dak.in at all
  const char* sortedAnswer;          // the exact bytes of dak.out, no newline
  const char* unsortedAnswer;
};

void PrintTo(const VectorCase& testCase, std::ostream* os) { *os << testCase.name; }

const VectorCase vectorCases[] = {
    {"NoInputFile", std::nullopt, "0", "0"},
    {"EmptyInput", "", "0", "0"},
    {"NoItems", "0 5 10\n", "0", "0"},
    {"NegativeCount", "-1 5 10\n9 1\n", "0", "0"},
    {"AnswerWithoutNewline", "2 5 10\n9 1\n9 1\n", "2", "2"},
    // costs 5, 1, 1: the unsorted count spends it all on the first
    {"CheapestFirstOrInputOrder", "3 5 10\n5 1\n9 1\n9 1\n", "2", "1"},
    // costs 10, 1, 1: the unsorted count passes over the first and takes the rest
    {"PassesOverWhatItCannotPay", "3 5 10\n0 1\n9 1\n9 1\n", "2", "2"},
    {"NeverReachingIsPassedOver", "3 5 10\n9 0\n9 1\n9 1\n", "2", "2"},
    {"AtOrAboveTargetCostsNothing", "2 1 10\n12 0\n10 5\n", "2", "2"},
    // costs 2, 4 and the fixed 1001000000 where the reference has the budget plus one
    {"WorkedExample", "3 10 10\n4 3\n0 3\n9 0\n", "2", "2"},
    {"FixedCostPaidByALargerBudget", "1 1001000000 10\n9 0\n", "1", "1"},
    {"FixedCostJustOverTheBudget", "1 1000999999 10\n9 0\n", "0", "0"},
    // 2147483647 - (-1) wraps to INT_MIN, and what is left after paying it wraps to
    // INT_MIN too, short of the second item's cost 0
    {"ArithmeticWraps", "2 0 2147483647\n-1 1\n2147483647 1\n", "1", "1"},
    // INT_MIN / -1 wraps to INT_MIN like every other result
    {"QuotientWraps", "1 0 0\n-2147483648 -1\n", "1", "1"},
};

class VectorSolutionTest
    : public ::testing::TestWithParam<std::tuple<Program, VectorCase>> {};

TEST_P(VectorSolutionTest, Answers) {
  const auto& [program, testCase] = GetParam();
  const bool isSorted = std::string(program.name) == sorted.name;
  expectRun(solve(program, testCase.input),
            answers(isSorted ? testCase.sortedAnswer : testCase.unsortedAnswer));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, VectorSolutionTest,
    ::testing::Combine(::testing::Values(sorted, unsorted), ::testing::ValuesIn(vectorCases)),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param).name;
    });

}  // namespace
