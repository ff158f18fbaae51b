// The answers tool on small test sets of its own: every answer written under the contest
// system's name, and a reference that fails named with how it ended and what it said.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "program_run.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;

std::string testName(int test, const char* extension) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "tests/%03d.%s", test, extension);
  return name.data();
}

// 54 copies of the first worked example, whose answer is 2, but for `broken` (0: none).
void writeTests(const ScratchDir& dir, int broken) {
  std::filesystem::create_directory(dir.path() / "tests");
  for (int test = 1; test <= 54; ++test) {
    dir.write(testName(test, "dat"), test == broken ? "0 10 10\n" : "3 10 10\n4 3\n0 3\n9 0\n");
  }
}

TEST(AnswersTest, WritesTheReferencesAnswerForEveryTest) {
  const ScratchDir dir;
  writeTests(dir, 0);
  const auto outcome = runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  for (int test = 1; test <= 54; ++test) EXPECT_EQ(dir.read(testName(test, "ans")), "2\n") << test;
}

TEST(AnswersTest, AnswersOnlyTheTestsNamed) {
  const ScratchDir dir;
  writeTests(dir, 7);  // the broken test is not among those named
  const auto outcome = runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests", "2", "1"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  EXPECT_EQ(dir.read(testName(1, "ans")), "2\n");
  EXPECT_EQ(dir.read(testName(2, "ans")), "2\n");
  EXPECT_EQ(dir.read(testName(3, "ans")), std::nullopt);
  const auto refused = runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests", "0"}, dir.path());
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(refused.err, "answers: TEST needs a whole number from 1 to 54, not 0\n");
}

TEST(AnswersTest, TellsHowTheReferenceFailedAndWhatItSaid) {
  const ScratchDir dir;
  writeTests(dir, 7);
  const auto outcome = runProgram(ANSWERS_PATH, {DAK_KQ_PATH, "tests"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n', outcome.err.find('\n') + 1) + 1),
            "answers: the reference failed on tests/007.dat: it was ended by signal 6 (SIGABRT)\n"
            "  dak_kq: dak_kq.cpp:27: int main(): Assertion `N >= 1 && N <= nmax && C >= 1 && "
            "C <= inf && K >= 1 && K <= inf' failed.\n");
}

}  // namespace
