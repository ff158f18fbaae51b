/*
 * Feeds text to the verdict reader through readResults and compares the two ways a read may end:
 * with the announced number of pass bits and no message, or with an emptied result and messages.
 * Tables of good streams, bad counts and verdict errors drive one parameterized test, and a
 * separate test looks at what stays in the stream. A failed read must leave neither a count nor
 * bits, even when good verdicts came before the bad one.
 */
#include "check_results.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "valuer_test_support.h"

namespace {
using dak::testing::CaseName;
using dak::testing::invalidCountMessages;
using dak::testing::readResults;
using dak::testing::unreadableVerdictMessages;

struct ReadCase {
  const char* name;
  std::string input;
  std::vector<bool> passed;  // none: the failed state
  std::string err;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the object's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CheckResultsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CheckResultsReadTest, EndsReadOrFailed) {
  const ReadCase& c = GetParam();
  const auto outcome = readResults(c.input);
  // The expected count is the size of the expected bits, so a failed read, with none, must also
  // report a count of 0.
  EXPECT_EQ(outcome.results.testCount, static_cast<std::int32_t>(c.passed.size()));
  EXPECT_EQ(outcome.results.passed, c.passed);
  EXPECT_EQ(outcome.err, c.err);
}

const std::string longDigits(1 << 20, '7');

// A verdict is three integers and passes when the first is 0, whatever the others hold: in
// OneVerdictPerLine, 0 7 9 passes and 1 0 0 fails.
INSTANTIATE_TEST_SUITE_P(
    GoodStreams, CheckResultsReadTest,
    ::testing::Values(
        ReadCase{"OneVerdictPerLine", "3\n0 0 0\n1 0 0\n0 7 9\n", {true, false, true}, ""},
        ReadCase{"AnyLayout", "3 0\n0\n\n0 1 0 0 0\r\n7\t9\v\f", {true, false, true}, ""},
        ReadCase{"AnyNonZeroStatusFails", "3 2 0 0 -1 0 0 0 0 0", {false, false, true}, ""},
        ReadCase{"Signs", "+2 +0 -0 0 -0 +1 -2", {true, true}, ""},
        ReadCase{"EndsOfTheRange", "1 -2147483648 2147483647 -2147483648", {false}, ""},
        ReadCase{"MoreVerdictsThanAnnounced", "2 0 0 0 0 0 0 1 0 0", {true, true}, ""},
        // Nothing after the last announced verdict is looked at.
        ReadCase{"GarbageAfterTheLastVerdict", "1 0 0 0x 99999999999 !", {true}, ""},
        ReadCase{"LongRunOfSpaces", std::string(1 << 20, ' ') + "1 0 0 0", {true}, ""}),
    CaseName());

// A count must be at least 1 and fit in 32 signed bits. LoneSign shows that a sign does not join
// digits after a space.
INSTANTIATE_TEST_SUITE_P(
    BadCounts, CheckResultsReadTest,
    ::testing::Values(
        ReadCase{"Zero", "0\n0 0 0\n", {}, invalidCountMessages},
        ReadCase{"Negative", "-3 0 0 0", {}, invalidCountMessages},
        ReadCase{"Lowest", "-2147483648", {}, invalidCountMessages},
        ReadCase{"Empty", "", {}, invalidCountMessages},
        ReadCase{"OnlyWhiteSpace", " \n\t\r\n ", {}, invalidCountMessages},
        ReadCase{"Word", "three 0 0 0", {}, invalidCountMessages},
        ReadCase{"LoneSign", "- 1 0 0 0", {}, invalidCountMessages},
        ReadCase{"JustAboveTheRange", "2147483648 0 0 0", {}, invalidCountMessages},
        ReadCase{"JustBelowTheRange", "-2147483649", {}, invalidCountMessages},
        // 2^32 + 1 would wrap to a count of 1.
        ReadCase{"WrapsToOne", "4294967297 0 0 0", {}, invalidCountMessages},
        ReadCase{"MegabyteOfDigits", longDigits, {}, invalidCountMessages}),
    CaseName());

// The count is good here and the verdicts decide: in FewerVerdictsThanAnnounced four of five
// arrive complete, yet all four are dropped. DigitsBeforeAWord still reads, as 7 ends the last
// verdict and the letters are left alone. BinaryGarbage gives its length because a plain literal
// would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    BadVerdicts, CheckResultsReadTest,
    ::testing::Values(
        ReadCase{"FewerVerdictsThanAnnounced", "5 0 0 0 0 0 0 0 0 0 0 0 0", {},
                 unreadableVerdictMessages},
        ReadCase{"LastVerdictTruncated", "2 0 0 0 0 0", {}, unreadableVerdictMessages},
        ReadCase{"WordInAVerdict", "2 0 0 0 0 x 0", {}, unreadableVerdictMessages},
        ReadCase{"DigitsBeforeAWord", "1 0 0 7up", {true}, ""},
        ReadCase{"WordRightAfterTheCount", "2x 0 0 0 0 0 0", {}, unreadableVerdictMessages},
        // 2^32 would wrap to status 0, a pass.
        ReadCase{"StatusWrapsToAPass", "1 4294967296 0 0", {}, unreadableVerdictMessages},
        ReadCase{"StatusJustAboveTheRange", "1 2147483648 0 0", {}, unreadableVerdictMessages},
        ReadCase{"SecondFieldBelowTheRange", "1 0 -2147483649 0", {}, unreadableVerdictMessages},
        ReadCase{"ThirdFieldFarOutside", "1 0 0 " + longDigits, {}, unreadableVerdictMessages},
        ReadCase{"HighestCountThreeVerdicts", "2147483647 0 0 0 0 0 0 0 0 0", {},
                 unreadableVerdictMessages},
        ReadCase{"HugeCountThreeVerdicts", "2000000000 0 0 0 0 0 0 0 0 0", {},
                 unreadableVerdictMessages},
        ReadCase{"BinaryGarbage", std::string("1 \0\xff\x01", 6), {}, unreadableVerdictMessages}),
    CaseName());

TEST(CheckResultsStreamTest, LeavesEverythingAfterTheLastVerdictUnread) {
  std::string rest;
  const auto outcome = readResults("2 0 0 0\n1 0 0 rest 0 0 0", &rest);
  EXPECT_EQ(outcome.results.testCount, 2);
  // The leading space shows that the read stops right behind the last digit.
  EXPECT_EQ(rest, " rest 0 0 0");
}

}  // namespace
