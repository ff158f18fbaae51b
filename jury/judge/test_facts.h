// What the report shows of each test beside its runs: its N, its answer and its size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_plan.h"

namespace dak::jury {

struct TestFacts {
  std::optional<long long> items;  // N, the header's first number; none when unreadable
  std::string answer;              // the answer file's first line, at most answerShown bytes
  std::uintmax_t bytes = 0;        // the size of the test's input file
};

inline constexpr std::size_t answerShown = 40;

// The facts of every test of the plan in `dir`, index test - 1. A file that cannot be read
// leaves its facts empty: the report shows what it can.
std::vector<TestFacts> readTestFacts(const std::filesystem::path& dir, const TestPlan& plan);

}  // namespace dak::jury
