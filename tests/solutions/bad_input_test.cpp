// Every solution program on input outside the problem's contract: none of them reads or
// writes outside its data or ends by any signal but the assertion abort of a failed check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "solution_cases.h"
#include "solution_programs.h"

namespace {

using namespace std::string_literals;
using dak::testing::addressSanitized;
using dak::testing::answers;
using dak::testing::expectRun;
using dak::testing::Expected;
using dak::testing::failsCheck;
using dak::testing::givesUp;
using dak::testing::Program;
using dak::testing::RunLimits;
using dak::testing::solve;

// The programs that check their input, the one that does not, and the two that keep the
// costs in a growable array behave alike within each kind.
enum class Kind { checked, unchecked, growable };

// The kind of each solution the package builds, by name.
const std::map<std::string, Kind> kinds = {
    {"dak_kq", Kind::checked},       {"dak_kq_bug2", Kind::checked},
    {"dak_kq_slow", Kind::checked},  {"dak_unchecked", Kind::unchecked},
    {"dak_vector", Kind::growable},  {"dak_vector_unsorted", Kind::growable},
};

struct Solution {
  Program program;
  std::optional<Kind> kind;  // nothing for a solution missing from the table of kinds
};

void PrintTo(const Solution& solution, std::ostream* os) { *os << solution.program.name; }

// Every solution the package builds, with its kind.
std::vector<Solution> builtSolutions() {
  std::vector<Solution> solutions;
  for (const dak::jury::SolutionProgram& built : dak::jury::solutionPrograms) {
    const auto kind = kinds.find(built.name);
    solutions.push_back({{built.name, built.path},
                         kind == kinds.end() ? std::nullopt : std::optional<Kind>(kind->second)});
  }
  return solutions;
}

TEST(BadInputKindsTest, NameOnlySolutionsThePackageBuilds) {
  for (const auto& [name, kind] : kinds) {
    EXPECT_TRUE(std::any_of(std::begin(dak::jury::solutionPrograms),
                            std::end(dak::jury::solutionPrograms),
                            [&name](const auto& built) { return built.name == name; }))
        << name;
  }
}

// What one kind of program does with an input: write an answer, fail a check of the
// given line, or give up with a message after its own name.
struct Behaviour {
  std::string answer;
  int line = 0;
  std::string message;
};

Behaviour writes(const std::string& answer) { return {answer, 0, ""}; }
Behaviour failsAt(int line) { return {"", line, ""}; }
Behaviour givesUpWith(const std::string& message) { return {"", 0, message}; }

Expected expectedOf(const Behaviour& behaviour, const Program& program) {
  if (behaviour.line != 0) {
    return failsCheck(program.name, behaviour.line);
  }
  if (!behaviour.message.empty()) {
    return givesUp(program.name, behaviour.message);
  }
  return answers(behaviour.answer);
}

const std::string tableFull = "exceeds the table of 1000000 items\n";
const std::string outOfMemory = "out of memory for the costs of the items\n";

struct BadInput {
  const char* name;
  std::optional<std::string> input;  // nothing: no dak.in at all
  Behaviour checked;
  Behaviour unchecked;
  Behaviour growable;
  // Run as a judge runs it, under a memory limit: a growable array that is told to hold
  // 2^31 costs runs out of memory there instead of filling the machine's.
  bool memoryLimited = false;
};

void PrintTo(const BadInput& testCase, std::ostream* os) { *os << testCase.name; }

// Long texts: a count with a million leading zeros followed by 5000 items on the same
// line, and a budget of 100001 digits.
std::string longLine() {
  std::string line = std::string(1000000, '0') + "5000 1000000000 10";
  for (int i = 0; i < 5000; ++i) {
    line += " 9 1";
  }
  return line;
}
const std::string longNumber = "1 1" + std::string(100000, '0') + " 10\n9 1\n";

const BadInput badInputs[] = {
    {"NoInputFile", std::nullopt, failsAt(27), writes("0\n"), writes("0")},
    {"EmptyInput", "", failsAt(27), writes("0\n"), writes("0")},
    {"OnlyWhiteSpace", " \t\n\r\n\v\f  \n", failsAt(27), writes("0\n"), writes("0")},
    {"Words", "three items\nplease\n", failsAt(27), writes("0\n"), writes("0")},
    // unchecked: costs 2, 11, 11 (an unread item is (0, 0)); growable: an unread item
    // keeps the values (4, 3) of the one before, costs 2, 2, 2
    {"WordInAnItem", "3 10 10\n4 3\nfour 3\n9 0\n", failsAt(31), writes("1\n"), writes("3")},
    // K stays 0: the budget plus one for every item, or 0 when a = 0 is at the target
    {"TruncatedHeader", "3 10", failsAt(27), writes("0\n"), writes("3")},
    // unchecked: costs 2, 11, 11; growable: b stays 3, costs 2, 4, 4
    {"TruncatedItem", "3 10 10\n4 3\n0", failsAt(31), writes("1\n"), writes("3")},
    {"ZeroCount", "0 10 10\n9 1\n", failsAt(27), writes("0\n"), writes("0")},
    {"NegativeCount", "-5 10 10\n9 1\n", failsAt(27), writes("0\n"), writes("0")},
    // the growable array holds 1000001 costs of 1, the last item's
    {"CountAboveNmax", "1000001 10 10\n9 1\n", failsAt(27), givesUpWith("N = 1000001 " + tableFull),
     writes("10")},
    // a number beyond the 32-bit range arrives clamped: 2147483647 items
    {"CountJustAbove32Bit", "2147483648 10 10\n9 1\n", failsAt(27),
     givesUpWith("N = 2147483647 " + tableFull), givesUpWith(outOfMemory), true},
    {"CountFarAbove64Bit", "99999999999999999999999 10 10\n9 1\n", failsAt(27),
     givesUpWith("N = 2147483647 " + tableFull), givesUpWith(outOfMemory), true},
    {"CountJustBelow32Bit", "-2147483649 10 10\n9 1\n", failsAt(27), writes("0\n"), writes("0")},
    // C = INT_MAX: the budget plus one wraps to INT_MIN; the fixed cost fits the budget
    {"BudgetJustAbove32Bit", "1 2147483648 5\n0 0\n", failsAt(27), writes("1\n"), writes("1")},
    {"BudgetFarBelow64Bit", "1 -99999999999999999999 5\n4 1\n", failsAt(27), writes("0\n"),
     writes("0")},
    // K = INT_MAX: the item costs INT_MAX
    {"TargetFarAbove64Bit", "1 10 99999999999999999999\n0 1\n", failsAt(27), writes("0\n"),
     writes("0")},
    // a = INT_MAX: unchecked, a cost of 10 - INT_MAX; growable, 0 at the target
    {"StartJustAbove32Bit", "2 10 10\n2147483648 1\n4 3\n", failsAt(31), writes("2\n"),
     writes("2")},
    // a = INT_MIN: 10 - INT_MIN wraps to a negative cost
    {"StartFarBelow32Bit", "1 10 10\n-99999999999 1\n", failsAt(31), writes("1\n"), writes("1")},
    // b = INT_MIN: quotient 0 with a remainder, cost 1
    {"GainJustBelow32Bit", "1 10 10\n0 -2147483649\n", failsAt(31), writes("1\n"), writes("1")},
    // 0 - INT_MIN = INT_MIN, divided by -1: the quotient wraps to INT_MIN
    {"QuotientBeyond32Bit", "1 0 0\n-2147483648 -1\n", failsAt(27), writes("1\n"), writes("1")},
    {"BinaryGarbage", "\x01\xff\xfe\x00\x7f\x80garbage"s, failsAt(27), writes("0\n"), writes("0")},
    // unchecked: (0, 0) twice, the budget plus one; growable: the fixed cost
    {"BinaryGarbageInItems", "2 10 10\n\x00\xff\x80\x01"s, failsAt(31), writes("0\n"),
     writes("0")},
    {"VeryLongLine", longLine(), writes("5000\n"), writes("5000\n"), writes("5000")},
    // C = INT_MAX
    {"VeryLongNumber", longNumber, failsAt(27), writes("1\n"), writes("1")},
};

const std::size_t judgeMemory = std::size_t{64} << 20;

class BadInputTest : public ::testing::TestWithParam<std::tuple<Solution, BadInput>> {};

TEST_P(BadInputTest, EndsAsStated) {
  const auto& [solution, testCase] = GetParam();
  ASSERT_TRUE(solution.kind) << solution.program.name << " has no kind in the table of kinds";
  RunLimits limits;
  if (testCase.memoryLimited) {
    if (addressSanitized && *solution.kind == Kind::growable) {
      GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
    }
    if (!addressSanitized) {
      limits.addressSpace = judgeMemory;
    }
  }
  const Behaviour& behaviour = *solution.kind == Kind::checked     ? testCase.checked
                               : *solution.kind == Kind::unchecked ? testCase.unchecked
                                                                   : testCase.growable;
  expectRun(solve(solution.program, testCase.input, limits),
            expectedOf(behaviour, solution.program));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Combine(::testing::ValuesIn(builtSolutions()), ::testing::ValuesIn(badInputs)),
    [](const auto& test) {
      return std::string(std::get<1>(test.param).name) + "_" +
             std::get<0>(test.param).program.name;
    });

}  // namespace
