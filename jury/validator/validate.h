// Checks one test's text against the problem's limits and the strict layout: the header
// "N C K" on the first line, then one "a b" line per item, numbers in plain decimal with no
// sign and no leading zero, single spaces, every line ended by a newline, nothing after.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dak::jury {

struct ExtraLimits {
  int maxItems;  // N at most this
  int minGain;   // every b at least this
};

// The numbers of a test, in the order the bounds report shows them.
enum class Number : std::size_t { N, C, K, a, b };
inline constexpr std::size_t numberCount = 5;
inline constexpr std::array<const char*, numberCount> numberNames{"N", "C", "K", "a", "b"};

// The smallest and largest value one number takes.
struct Span {
  bool seen = false;
  std::int64_t smallest = 0;
  std::int64_t largest = 0;

  void add(std::int64_t value);
  void add(const Span& other);
};
using NumberSpans = std::array<Span, numberCount>;  // index: Number

struct CheckedTest {
  std::string problem;  // empty when the test is valid; otherwise "LINE: what is wrong"
  NumberSpans spans;    // what a valid test holds; nothing seen in an invalid one
};

CheckedTest checkTest(const std::string& text, const ExtraLimits& extra);

// An empty text when the test is valid; otherwise "LINE: what is wrong".
std::string validateTest(const std::string& text, const ExtraLimits& extra);

}  // namespace dak::jury
