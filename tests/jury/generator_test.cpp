// The generator: the same bytes on every run and with every compiler, and tests that keep
// their groups' constraints while reaching every limit of the problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using dak::testing::readFile;
using dak::testing::runProgram;
using dak::testing::ScratchDir;

constexpr int testCount = 54;
constexpr long long nmax = 1000000;
constexpr long long inf = 1000000000;

std::string testName(int test) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "%03d.dat", test);
  return name.data();
}

// FNV-1a, 64 bits: a fingerprint that any compiler computes alike.
std::string fingerprint(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  }
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(hash));
  return text.data();
}

TEST(GeneratorTest, WritesTheSameBytesEveryTimeAndEverywhere) {
  const ScratchDir dir;
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"first"}, dir.path()).exitStatus, 0);
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"second"}, dir.path()).exitStatus, 0);
  // The fingerprints were taken from a g++ build; a clang build must give the same.
  std::ifstream recorded(TEST_FINGERPRINTS);
  std::map<std::string, std::string> expected;
  for (std::string name, hash; recorded >> name >> hash;) expected[name] = hash;
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(testCount));
  for (int test = 1; test <= testCount; ++test) {
    const std::string first = readFile(dir.path() / "first" / testName(test));
    EXPECT_TRUE(first == readFile(dir.path() / "second" / testName(test))) << testName(test);
    EXPECT_EQ(fingerprint(first), expected[testName(test)]) << testName(test);
  }
}

TEST(GeneratorTest, WritesOnlyTheTestsNamed) {
  const ScratchDir dir;
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"tests", "2", "1"}, dir.path()).exitStatus, 0);
  EXPECT_EQ(readFile(dir.path() / "tests/001.dat"), "3 10 10\n4 3\n0 3\n9 0\n");
  EXPECT_EQ(readFile(dir.path() / "tests/002.dat"), "3 100 10\n0 1\n0 2\n0 5\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "tests/003.dat"));
  const auto outcome = runProgram(GENERATOR_PATH, {"tests", "55"}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, "generator: TEST needs a whole number from 1 to 54, not 55\n");
}

// What one test holds, in the figures that the design promises.
struct Survey {
  long long items = 0, budget = 0, target = 0;
  long long minA = inf + 1, maxA = -1, minB = inf + 1, maxB = -1;
  int reached = 0;  // items at or above the target
  int never = 0;    // items below it with no gain
};

Survey survey(const std::string& text) {
  Survey s;
  const char* p = text.c_str();
  auto next = [&p] {
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, 10);
    p = end;
    return value;
  };
  s.items = next();
  s.budget = next();
  s.target = next();
  for (long long i = 0; i < s.items; ++i) {
    const long long a = next();
    const long long b = next();
    s.minA = std::min(s.minA, a);
    s.maxA = std::max(s.maxA, a);
    s.minB = std::min(s.minB, b);
    s.maxB = std::max(s.maxB, b);
    s.reached += a >= s.target ? 1 : 0;
    s.never += a < s.target && b == 0 ? 1 : 0;
  }
  return s;
}

TEST(GeneratorTest, KeepsTheGroupsAndReachesEveryLimit) {
  const ScratchDir dir;
  ASSERT_EQ(runProgram(GENERATOR_PATH, {"tests"}, dir.path()).exitStatus, 0);
  const auto validated = runProgram(VALIDATOR_PATH, {"--tests", "tests"}, dir.path());
  EXPECT_EQ(validated.exitStatus, 0) << validated.err;

  std::vector<Survey> tests{Survey{}};
  for (int test = 1; test <= testCount; ++test) {
    tests.push_back(survey(readFile(dir.path() / "tests" / testName(test))));
  }
  const auto any = [&](int first, int last, auto holds) {
    for (int test = first; test <= last; ++test) {
      if (holds(tests[static_cast<std::size_t>(test)])) return true;
    }
    return false;
  };
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.items == 1; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.budget == 1; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.budget == inf; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.target == 1; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.target == inf; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.minA == 0; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.maxA == inf; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.minB == 0; }));
  EXPECT_TRUE(any(1, testCount, [](const Survey& s) { return s.maxB == inf; }));
  // Both large groups reach the most items; every scored group holds items already at
  // the target, and all but the one where b >= 1 items that can never reach it.
  EXPECT_TRUE(any(31, 44, [](const Survey& s) { return s.items == nmax; }));
  EXPECT_TRUE(any(45, 54, [](const Survey& s) { return s.items == nmax; }));
  const std::array<std::array<int, 2>, 5> scored{{{3, 10}, {11, 24}, {25, 30}, {31, 44}, {45, 54}}};
  for (const auto& [first, last] : scored) {
    EXPECT_TRUE(any(first, last, [](const Survey& s) { return s.reached > 0; })) << first;
    if (first != 31) {
      EXPECT_TRUE(any(first, last, [](const Survey& s) { return s.never > 0; })) << first;
    }
  }
  // The large groups are large throughout, so that a quadratic solution cannot pass
  // any of their tests just above the time limit.
  EXPECT_FALSE(any(31, testCount, [](const Survey& s) { return s.items < 200000; }));
}

}  // namespace
