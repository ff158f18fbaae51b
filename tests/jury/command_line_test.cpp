// The numbers every tool's options take: plain decimal digits within the option's range,
// read as written (CLI11's own conversion reads "010" as octal and "0x10" as hex, and lets
// a sign or white space through), and every other text refused with the tool's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Parses `args` (after the program's name); the refusal's message, or nothing.
std::optional<std::string> parse(CLI::App& app, std::vector<std::string> args) {
  // The vector is taken by value, so turning it round leaves the caller's list alone.
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  try {
    app.parse(args);
  } catch (const CLI::ParseError& error) {
    // The text is copied into the returned string here, because what() points into an exception
    // that ends with this handler.
    return error.what();
  }
  return std::nullopt;
}

// One text given to the option and what must come of it. The name becomes part of the test's name,
// so it has to be unique within the suite and hold only letters, digits or underscores.
struct NumberCase {
  const char* name;
  std::string text;
  std::optional<std::uint64_t> value;  // nothing: refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class WholeNumberOptionTest : public testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumberOptionTest, TakesPlainDecimalDigitsInRangeOnly) {
  const NumberCase& c = GetParam();
  CLI::App app;
  // 7 is in range but is no case's expected value, so finding it afterwards shows that a refusal
  // left the variable untouched.
  std::uint64_t value = 7;
  // The maximum stops one short of the type's own, so 18446744073709551615 fits in 64 bits yet is
  // out of range, while 18446744073709551616 does not fit at all. Both must be refused alike.
  dak::jury::addWholeNumber(app, "--count", value, 1, UINT64_MAX - 1, "");
  const auto refusal = parse(app, {"--count", c.text});
  if (c.value) {
    EXPECT_EQ(refusal, std::nullopt);
    EXPECT_EQ(value, *c.value);
  } else {
    // The message ends with the text exactly as given, so the empty case ends in "not " with its
    // trailing space.
    EXPECT_EQ(refusal,
              "--count needs a whole number from 1 to 18446744073709551614, not " + c.text);
    EXPECT_EQ(value, 7U);
  }
}

// "010" must give 10, where an octal reading would give 8. "1e3" and "0x10" stand for numbers
// within the range, so they are refused for their form alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberOptionTest,
    testing::Values(NumberCase{"One", "1", 1}, NumberCase{"LeadingZeroIsDecimal", "010", 10},
                    NumberCase{"Highest", "18446744073709551614", UINT64_MAX - 1},
                    NumberCase{"BelowRange", "0", std::nullopt},
                    NumberCase{"AboveRange", "18446744073709551615", std::nullopt},
                    NumberCase{"BeyondSixtyFourBits", "18446744073709551616", std::nullopt},
                    NumberCase{"Empty", "", std::nullopt}, NumberCase{"Plus", "+5", std::nullopt},
                    NumberCase{"Minus", "-5", std::nullopt},
                    NumberCase{"SpaceBefore", " 5", std::nullopt},
                    NumberCase{"SpaceAfter", "5 ", std::nullopt},
                    NumberCase{"Fraction", "2.5", std::nullopt},
                    NumberCase{"Exponent", "1e3", std::nullopt},
                    NumberCase{"Hex", "0x10", std::nullopt},
                    NumberCase{"Word", "five", std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& param) { return param.param.name; });

struct SecondsCase {
  const char* name;
  std::string text;
  std::optional<double> value;  // nothing: refused
};

void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.name; }

class SecondsOptionTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsOptionTest, TakesDigitsWithAnOptionalFractionAboveZero) {
  const SecondsCase& c = GetParam();
  CLI::App app;
  // As no accepted case expects 1, this start value shows whether a refused text changed the
  // variable.
  double seconds = 1;
  dak::jury::addSeconds(app, "--time-limit", seconds, 100, "");
  const auto refusal = parse(app, {"--time-limit", c.text});
  if (c.value) {
    EXPECT_EQ(refusal, std::nullopt);
    // Exact comparison of doubles works because 2, 0.25 and 100 have exact binary forms; a new
    // case such as 0.1 relies on both sides rounding alike.
    EXPECT_EQ(seconds, *c.value);
  } else {
    EXPECT_EQ(refusal,
              "--time-limit needs a number of seconds above 0 and at most 100, not " + c.text);
    EXPECT_EQ(seconds, 1);
  }
}

// "0.0" and "100.5" are well formed and fail on range, while ".5", "5." and "1e1" would be in
// range and fail on form. "nan" matters because every ordered comparison with it is false, so a
// check for values outside the range would let it through.
INSTANTIATE_TEST_SUITE_P(
    Texts, SecondsOptionTest,
    testing::Values(SecondsCase{"Whole", "2", 2}, SecondsCase{"Fraction", "0.25", 0.25},
                    SecondsCase{"Highest", "100", 100}, SecondsCase{"Zero", "0.0", std::nullopt},
                    SecondsCase{"AboveRange", "100.5", std::nullopt},
                    SecondsCase{"NoDigitBeforePoint", ".5", std::nullopt},
                    SecondsCase{"NoDigitAfterPoint", "5.", std::nullopt},
                    SecondsCase{"Exponent", "1e1", std::nullopt},
                    SecondsCase{"Minus", "-1", std::nullopt},
                    SecondsCase{"Infinity", "inf", std::nullopt},
                    SecondsCase{"NotANumber", "nan", std::nullopt},
                    SecondsCase{"Comma", "0,5", std::nullopt}),
    [](const testing::TestParamInfo<SecondsCase>& param) { return param.param.name; });

TEST(ToolOptionsTest, TheLastOfARepeatedOptionHolds) {
  dak::jury::CommandLine commandLine("tool", "");
  unsigned jobs = 3;
  long long memoryBytes = 1;
  dak::jury::addJobs(commandLine.app, jobs);
  dak::jury::addMemoryLimit(commandLine.app, memoryBytes);
  // The two options are interleaved, and the value comes both as a separate argument and after an
  // equals sign, so neither order nor spelling may affect which one wins.
  EXPECT_EQ(parse(commandLine.app, {"--jobs", "2", "--memory-limit", "0", "--jobs", "5",
                                    "--memory-limit=256"}),
            std::nullopt);
  EXPECT_EQ(jobs, 5U);
  // The option counts in units of 2^20 bytes: 256 becomes 268435456.
  EXPECT_EQ(memoryBytes, 256LL << 20);
}

TEST(ToolOptionsTest, AFlagTakesNoValue) {
  dak::jury::CommandLine commandLine("tool", "");
  bool list = false;
  commandLine.app.add_flag("--list", list, "");
  // Only the fact of a refusal is checked, since its wording is left open here.
  EXPECT_NE(parse(commandLine.app, {"--list=false"}), std::nullopt);
}

TEST(ToolOptionsTest, TestNumbersAreEveryTestUntilSomeAreNamed) {
  std::vector<int> tests;
  CLI::App everyTest;
  dak::jury::addTestNumbers(everyTest, tests, 3, "");
  EXPECT_EQ(parse(everyTest, {}), std::nullopt);
  EXPECT_EQ(tests, (std::vector<int>{1, 2, 3}));

  // The same vector still holds 1, 2, 3 from the parse above, so this also shows that named tests
  // replace what was there instead of being appended, and keep the order given.
  CLI::App named;
  dak::jury::addTestNumbers(named, tests, 3, "");
  EXPECT_EQ(parse(named, {"3", "1"}), std::nullopt);
  EXPECT_EQ(tests, (std::vector<int>{3, 1}));

  CLI::App outside;
  dak::jury::addTestNumbers(outside, tests, 3, "");
  // 1 is acceptable, so the message must name only the argument at fault.
  EXPECT_EQ(parse(outside, {"1", "4"}), "TEST needs a whole number from 1 to 3, not 4");
}

}  // namespace
