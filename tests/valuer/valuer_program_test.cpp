// The valuer as the contest system runs it: verdicts on standard input, the points on
// standard output, messages on standard error and the exit status, all compared exactly.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "program_run.h"
#include "valuer_test_support.h"

namespace {
using dak::testing::CaseName;
using dak::testing::runProgram;
using dak::testing::ScratchDir;
using dak::testing::allPassed;
using dak::testing::allPassedBut;
using dak::testing::invalidCountMessages;
using dak::testing::onlyPassed;
using dak::testing::unreadableVerdictMessages;

constexpr int problemTests = 54;

// Verdicts for every test of the problem, all passed, with test `test`'s three integers
// written as `verdict`.
std::string allPassedWithVerdict(int test, const std::string& verdict) {
  std::string text = std::to_string(problemTests) + "\n";
  for (int t = 1; t <= problemTests; ++t) {
    text += (t == test ? verdict : std::string("0 0 0")) + "\n";
  }
  return text;
}

// `text` with every `from` character written as `to`.
std::string replaced(const std::string& text, char from, const std::string& to) {
  std::string result;
  for (const char c : text) {
    result += c == from ? to : std::string(1, c);
  }
  return result;
}

const std::string allVerdicts = allPassed(problemTests);
const std::string megabyteOfDigits(1 << 20, '9');
const std::string binaryGarbage("\x00\xff\xfe\x01\x80\x7f\x1b[0m", 10);

struct RunCase {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ValuerProgramTest : public ::testing::TestWithParam<RunCase> {};

// Every outcome, the malformed ones included, is a total and exit status 0: the contest
// system takes any other status as a fault of the valuer itself.
TEST_P(ValuerProgramTest, WritesTheTotal) {
  const RunCase& c = GetParam();
  ScratchDir dir;
  const auto outcome = runProgram(VALUER_PATH, {"ignored", "arguments"}, dir.path(), c.input);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, ValuerProgramTest,
    ::testing::Values(
        RunCase{"AllPassed", allVerdicts, "100", ""},
        RunCase{"Tests1And2Failed", allPassedBut(problemTests, {1, 2}), "100", ""},
        RunCase{"Test5Failed", allPassedBut(problemTests, {5}), "40", ""},
        RunCase{"Test30Failed", allPassedBut(problemTests, {30}), "40", ""},
        RunCase{"Test35Failed", allPassedBut(problemTests, {35}), "80", ""},
        RunCase{"Tests35And50Failed", allPassedBut(problemTests, {35, 50}), "60", ""},
        RunCase{"Tests1To30Passed", onlyPassed(problemTests, 1, 30), "60", ""},
        RunCase{"Tests3To30Passed", onlyPassed(problemTests, 3, 30), "60", ""},
        RunCase{"Tests31To54Passed", onlyPassed(problemTests, 31, 54), "0", ""},
        RunCase{"NegativeStatusFails", allPassedWithVerdict(12, "-1 0 0"), "40", ""},
        RunCase{"ThirtyVerdicts", allPassed(30), "60", ""},
        RunCase{"SixtyVerdicts", allPassed(60), "100", ""},
        RunCase{"CountZero", "0\n", "0", invalidCountMessages},
        RunCase{"OneVerdictMissing", allVerdicts.substr(0, allVerdicts.size() - 6), "0",
                unreadableVerdictMessages},
        RunCase{"WindowsLineBreaks", replaced(allVerdicts, '\n', "\r\n"), "100", ""},
        RunCase{"AllOnOneLine", replaced(allVerdicts, '\n', " "), "100", ""},
        RunCase{"OneIntegerPerLine", replaced(allVerdicts, ' ', "\n"), "100", ""}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    BadInput, ValuerProgramTest,
    ::testing::Values(
        RunCase{"Empty", "", "0", invalidCountMessages},
        RunCase{"OnlyWhiteSpace", " \t\n\r\n \v\f", "0", invalidCountMessages},
        RunCase{"Words", "fifty four\n0 0 0\n", "0", invalidCountMessages},
        RunCase{"HexCount", "0x36\n" + allVerdicts.substr(3), "0", invalidCountMessages},
        RunCase{"NegativeCount", "-54\n" + allVerdicts.substr(3), "0", invalidCountMessages},
        RunCase{"LowestCount", "-2147483648\n", "0", invalidCountMessages},
        RunCase{"CountJustAboveTheRange", "2147483648\n" + allVerdicts.substr(3), "0",
                invalidCountMessages},
        RunCase{"CountJustBelowTheRange", "-2147483649\n", "0", invalidCountMessages},
        // 2^32 + 54 would wrap to the right count.
        RunCase{"CountWrapsTo54", "4294967350\n" + allVerdicts.substr(3), "0", invalidCountMessages},
        RunCase{"CountFarOutsideTheRange", "99999999999999999999999999\n" + allVerdicts.substr(3),
                "0", invalidCountMessages},
        RunCase{"MegabyteOfDigitsAsCount", megabyteOfDigits, "0", invalidCountMessages},
        RunCase{"BinaryGarbage", binaryGarbage, "0", invalidCountMessages},
        RunCase{"PlusSignedCount", "+" + allVerdicts, "100", ""},
        RunCase{"LettersAfterTheCount", "54abc\n" + allVerdicts.substr(3), "0",
                unreadableVerdictMessages},
        RunCase{"TruncatedMidVerdict", allVerdicts.substr(0, allVerdicts.size() / 2), "0",
                unreadableVerdictMessages},
        RunCase{"WordInAVerdict", allPassedWithVerdict(40, "0 zero 0"), "0",
                unreadableVerdictMessages},
        RunCase{"BinaryInAVerdict", allPassedWithVerdict(3, binaryGarbage), "0",
                unreadableVerdictMessages},
        // 2^32 would wrap to status 0, a pass.
        RunCase{"StatusWrapsToAPass", allPassedWithVerdict(5, "4294967296 0 0"), "0",
                unreadableVerdictMessages},
        RunCase{"StatusJustAboveTheRange", allPassedWithVerdict(1, "2147483648 0 0"), "0",
                unreadableVerdictMessages},
        RunCase{"StatusJustBelowTheRange", allPassedWithVerdict(54, "-2147483649 0 0"), "0",
                unreadableVerdictMessages},
        RunCase{"StatusOfAMegabyteOfDigits", allPassedWithVerdict(7, megabyteOfDigits + " 0 0"),
                "0", unreadableVerdictMessages},
        RunCase{"UnusedFieldOutsideTheRange", allPassedWithVerdict(10, "0 99999999999 0"), "0",
                unreadableVerdictMessages},
        RunCase{"EndsOfTheRangeInUnusedFields",
                allPassedWithVerdict(10, "0 -2147483648 2147483647"), "100", ""},
        RunCase{"MegabyteOfSpacesFirst", std::string(1 << 20, ' ') + allVerdicts, "100", ""},
        RunCase{"GarbageAfterTheLastVerdict", allVerdicts + megabyteOfDigits + binaryGarbage,
                "100", ""},
        RunCase{"MoreVerdictsThanAnnounced", "54\n" + allPassed(60).substr(3) + "x y z\n", "100",
                ""},
        // The bits grow with the verdicts read, so a huge count costs nothing up front.
        RunCase{"HugeCountThreeVerdicts", "2000000000\n0 0 0\n0 0 0\n0 0 0\n", "0",
                unreadableVerdictMessages},
        RunCase{"HighestCountAllVerdicts", "2147483647\n" + allVerdicts.substr(3), "0",
                unreadableVerdictMessages}),
    CaseName());

// Under the memory a judge grants, the bits for the largest count (256 MiB) could not be
// had up front; growing them with the verdicts read, the read fails only at the missing
// verdict, as it does with memory to spare.
TEST(ValuerMemoryTest, HugeCountNeedsNoMemoryUpFront) {
  if (dak::testing::addressSanitized) {
    GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
  }
  ScratchDir dir;
  dak::testing::RunLimits limits;
  limits.addressSpace = std::size_t{64} << 20;
  const auto outcome =
      runProgram(VALUER_PATH, {}, dir.path(), "2147483647\n0 0 0\n0 0 0\n0 0 0\n", limits);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(outcome.out, "0");
  EXPECT_EQ(outcome.err, unreadableVerdictMessages);
}

}  // namespace
