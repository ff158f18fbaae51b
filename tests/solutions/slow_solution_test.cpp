// Black-box tests of dak_kq_slow: the reference's answers and checks, through its own
// ordering step, and its own name in the assertion reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "solution_cases.h"

namespace {

using dak::testing::answers;
using dak::testing::expectRun;
using dak::testing::failsCheck;
using dak::testing::Program;
using dak::testing::SolutionRun;
using dak::testing::solve;

const Program slow{"dak_kq_slow", DAK_KQ_SLOW_PATH};
const Program reference{"dak_kq", DAK_KQ_PATH};

struct SlowCase {
  const char* name;
  std::optional<std::string> input;  // nothing: no dak.in at all
  const char* answer;                // nothing: the check of `line` fails
  int line;
};

void PrintTo(const SlowCase& testCase, std::ostream* os) { *os << testCase.name; }

const SlowCase slowCases[] = {
    {"SingleItemAffordable", "1 5 10\n9 1\n", "1\n", 0},
    {"SingleItemOverBudget", "1 5 10\n0 1\n", "0\n", 0},
    // costs 3, 2, 1 are put in order 1, 2, 3
    {"CostsInDescendingOrder", "3 3 10\n7 1\n8 1\n9 1\n", "2\n", 0},
    {"CostsAlreadyAscending", "3 3 10\n9 1\n8 1\n7 1\n", "2\n", 0},
    // costs 6, 5, ..., 1: only 1 + 2 + 3 + 4 fit
    {"LongerDescendingRun", "6 10 10\n4 1\n5 1\n6 1\n7 1\n8 1\n9 1\n", "4\n", 0},
    // costs 4, 1, 3, 1, 2: the smallest of the rest moves forward on every pass
    {"MixedOrder", "5 4 10\n6 1\n9 1\n7 1\n9 1\n8 1\n", "3\n", 0},
    {"EqualCosts", "4 2 10\n9 1\n9 1\n9 1\n9 1\n", "2\n", 0},
    // costs 5, 0 and 0: the items at or above the target come first
    {"ItemsAtTargetFirst", "3 1 5\n0 1\n5 1\n7 0\n", "2\n", 0},
    {"WorkedExample", "3 10 10\n4 3\n0 3\n9 0\n", "2\n", 0},
    {"NoInputFile", std::nullopt, nullptr, 27},
    {"EmptyInput", "", nullptr, 27},
    {"StartAboveLimitOnTheThirdItem", "3 5 10\n0 1\n0 1\n1000000001 1\n", nullptr, 31},
};

class SlowSolutionTest : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowSolutionTest, ActsAsTheReference) {
  const SlowCase& testCase = GetParam();
  expectRun(solve(slow, testCase.input), testCase.answer != nullptr
                                             ? answers(testCase.answer)
                                             : failsCheck(slow.name, testCase.line));
}

INSTANTIATE_TEST_SUITE_P(Examples, SlowSolutionTest, ::testing::ValuesIn(slowCases),
                         [](const auto& test) { return std::string(test.param.name); });

// `text` with every `from` replaced by `to`.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A random input: mostly within the limits with few distinct costs, now and then a count,
// budget, target or item just outside them, or an input cut short.
std::string randomInput(std::mt19937& random) {
  const auto pick = [&random](std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
  };
  const auto rarely = [&random] { return random() % 20 == 0; };
  const auto seldom = [&random] { return random() % 400 == 0; };  // per value of an item
  const bool huge = random() % 8 == 0;
  const std::int64_t limit = huge ? 1000000000 : 30;
  const std::int64_t count = rarely() ? pick(-1, 0) : rarely() ? 1000001 : pick(1, 60);
  const std::int64_t budget = rarely() ? pick(-1, 0) : rarely() ? 1000000001 : pick(1, huge ? limit : 80);
  const std::int64_t target = rarely() ? 1000000001 : pick(rarely() ? 0 : 1, limit);
  std::string input =
      std::to_string(count) + " " + std::to_string(budget) + " " + std::to_string(target) + "\n";
  const std::int64_t items = count > 60 ? 3 : count;
  for (std::int64_t i = 0; i < items; ++i) {
    const std::int64_t start = seldom() ? -1 : seldom() ? 1000000001 : pick(0, limit);
    const std::int64_t gain = seldom() ? -1 : seldom() ? 1000000001 : pick(0, huge ? limit : 6);
    input += std::to_string(start) + " " + std::to_string(gain) + "\n";
  }
  if (rarely()) {
    input.resize(static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(input.size()))));
  }
  return input;
}

// Same dak.out, same end, and the same report apart from the program's own name.
TEST(SlowSolutionAgreementTest, AgreesWithTheReference) {
  std::mt19937 random(20261222);
  for (int trial = 0; trial < 200; ++trial) {
    const std::string input = randomInput(random);
    SCOPED_TRACE(input);
    const SolutionRun expected = solve(reference, input);
    const SolutionRun actual = solve(slow, input);
    EXPECT_EQ(actual.answer, expected.answer);
    EXPECT_EQ(actual.outcome.exitStatus, expected.outcome.exitStatus);
    EXPECT_EQ(actual.outcome.signal, expected.outcome.signal);
    EXPECT_EQ(actual.outcome.err,
              replaceAll(replaceAll(expected.outcome.err, "dak_kq.cpp:", "dak_kq_slow.cpp:"),
                         "dak_kq: ", "dak_kq_slow: "));
    EXPECT_EQ(actual.outcome.out, expected.outcome.out);
  }
}

}  // namespace
