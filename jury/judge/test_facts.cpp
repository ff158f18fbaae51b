/*
 * Collects, for each test of the plan, the first number of its input, the start of its answer and
 * the input's size. Each fact is read on its own, so one unreadable file costs only the facts
 * taken from it and never stops the loop.
 */
#include "test_facts.h"

#include <fstream>

namespace dak::jury {
namespace {

// Extraction also fails on a missing file, on text that is no number and on a number too large for
// long long; all of these give no value.
std::optional<long long> headerItems(const std::filesystem::path& input) {
  std::ifstream in(input);
  long long items = 0;
  if (in >> items) return items;
  return std::nullopt;
}

// The size is tested before the read, so a long line stops at answerShown bytes. A missing or
// empty file gives an empty string.
std::string answerLine(const std::filesystem::path& answer) {
  std::ifstream in(answer, std::ios::binary);
  std::string line;
  for (char c = 0; line.size() < answerShown && in.get(c) && c != '\n';) line += c;
  return line;
}

}  // namespace

std::vector<TestFacts> readTestFacts(const std::filesystem::path& dir, const TestPlan& plan) {
  std::vector<TestFacts> facts;
  for (int test = 1; test <= plan.testCount; ++test) {
    TestFacts fact;
    const std::filesystem::path input = dir / inputName(test);
    fact.items = headerItems(input);
    fact.answer = answerLine(dir / answerName(test));
    std::error_code unknown;
    // The error_code overload reports failure without throwing; its return value is then the
    // largest uintmax_t, which is why the next line puts 0 in its place.
    const std::uintmax_t bytes = std::filesystem::file_size(input, unknown);
    fact.bytes = unknown ? 0 : bytes;
    facts.push_back(fact);
  }
  return facts;
}

}  // namespace dak::jury
