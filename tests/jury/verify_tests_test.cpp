// The verification `cmake --install` runs before it lays anything out, run on small test
// sets of its own: a complete set passes, and every kind of set that must not reach a
// contest is refused with the reason.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

// A small test set that passes every check: 54 copies of a test every group accepts
// (N = 3, every b at least 1), answered by the reference, with its stamp written after. It
// reaches few of the problem's bounds, which is no reason to refuse it.
void writeVerifiedSet(const ScratchDir& dir) {
  std::filesystem::create_directory(dir.path() / "tests");
  for (int test = 1; test <= 54; ++test) {
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "tests/%03d.dat", test);
    dir.write(name.data(), "3 10 10\n4 3\n0 3\n9 1\n");
  }
  ASSERT_EQ(runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests"}, dir.path()).exitStatus, 0);
  dir.write("tests.stamp", "");
}

struct Spoiling {
  const char* name;
  void (*spoil)(const ScratchDir&);
  const char* refusal;  // what the refusal says; empty: the set is verified
};

void PrintTo(const Spoiling& c, std::ostream* os) { *os << c.name; }

class VerifyTestsTest : public testing::TestWithParam<Spoiling> {};

TEST_P(VerifyTestsTest, RefusesASetThatMustNotBeLaidOut) {
  const ScratchDir dir;
  writeVerifiedSet(dir);
  GetParam().spoil(dir);
  const std::string root = dir.path().string();
  const auto verified = runProgram(
      CMAKE_COMMAND_PATH,
      {"-DDAK_VERIFY_TESTS=" + root + "/tests", "-DDAK_VERIFY_STAMP=" + root + "/tests.stamp",
       std::string("-DDAK_VERIFY_GENERATOR=") + GENERATOR_PATH,
       std::string("-DDAK_VERIFY_VALIDATOR=") + VALIDATOR_PATH,
       std::string("-DDAK_VERIFY_ANSWERS=") + ANSWERS_PATH,
       std::string("-DDAK_VERIFY_REFERENCE=") + DAK_KQ_PATH, "-P", VERIFY_TESTS_SCRIPT},
      dir.path());
  const std::string refusal = GetParam().refusal;
  if (refusal.empty()) {
    EXPECT_EQ(verified.exitStatus, 0) << verified.err;
    EXPECT_EQ(verified.out, "-- Verified the tests in " + root +
                                "/tests: the validator accepts every test and the reference "
                                "reproduces every answer\n");
  } else {
    EXPECT_NE(verified.exitStatus, 0);
    // CMake wraps the message over lines of its own; the words are compared unwrapped.
    std::istringstream words(verified.err);
    std::string unwrapped;
    for (std::string word; words >> word;) unwrapped += word + " ";
    EXPECT_NE(unwrapped.find(refusal), std::string::npos) << verified.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TestSets, VerifyTestsTest,
    testing::Values(
        Spoiling{"Complete", [](const ScratchDir&) {}, ""},
        Spoiling{"NeverCompleted",
                 [](const ScratchDir& dir) { std::filesystem::remove(dir.path() / "tests.stamp"); },
                 "no complete test set in"},
        Spoiling{"OlderThanTheGenerator",
                 [](const ScratchDir& dir) {
                   std::filesystem::last_write_time(
                       dir.path() / "tests.stamp",
                       std::filesystem::last_write_time(GENERATOR_PATH) - std::chrono::hours(1));
                 },
                 "are older than the generator: build the jury-tests target"},
        Spoiling{"RejectedByTheValidator",
                 [](const ScratchDir& dir) { dir.write("tests/007.dat", "3 10 10\n4 3\n0 3\n"); },
                 "the validator rejects the tests in"},
        Spoiling{"AnswerNotReproduced",
                 [](const ScratchDir& dir) { dir.write("tests/009.ans", "2\n"); },
                 "the reference does not reproduce the answers in"},
        Spoiling{"AnswerMissing",
                 [](const ScratchDir& dir) { std::filesystem::remove(dir.path() / "tests/054.ans"); },
                 "/tests/054.ans"}),
    [](const testing::TestParamInfo<Spoiling>& param) { return param.param.name; });

}  // namespace
