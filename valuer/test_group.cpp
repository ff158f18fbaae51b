#include "test_group.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "decimal.h"
#include "wrapping.h"

namespace dak::valuer {
namespace {

constexpr char negativeScoreWarning[] = "! warning: some of tests has negative score\n";

// A token's value as atoi reads it: leading white space, an optional sign, the digits up
// to the first other character; 0 when no digit follows. A number beyond the 32-bit
// range gives the nearest end of the range.
std::int32_t tokenValue(std::string_view token) {
  std::size_t i = 0;
  while (i < token.size() && isCSpace(token[i])) {
    ++i;
  }
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  DecimalNumber number(negative);
  for (; i < token.size() && isDecimalDigit(token[i]); ++i) {
    number.addDigit(token[i]);
  }
  return number.clamped();
}

// The entries of a score text. Only the space character separates; tabs and line breaks
// belong to the token they stand in.
std::vector<std::int32_t> parseScores(std::string_view text) {
  std::vector<std::int32_t> scores;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t space = text.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? text.size() : space;
    if (end > start) {
      scores.push_back(tokenValue(text.substr(start, end - start)));
    }
    start = end + 1;
  }
  return scores;
}

// Spreads the score evenly: every test earns perTest, and the last `remainder` tests one
// point more. The division is by the true number of tests, which may be 2^32, so a range
// of every test number divides by neither zero nor a wrapped count.
void splitScore(TestGroup& group) {
  const auto tests = static_cast<std::int64_t>(rangeSize(group.first, group.last));
  if (tests == 0) {
    return;
  }
  const std::int64_t perTest = group.score / tests;
  group.perTest = static_cast<std::int32_t>(perTest);
  group.remainder = static_cast<std::int32_t>(group.score - perTest * tests);
}

// Builds the list from the text, raising the score to the sum of the entries; a list
// that cannot be built (wrong number of entries, no memory) empties the group.
void buildScoreList(TestGroup& group, std::string_view text) {
  try {
    group.testScores = parseScores(text);
    if (group.testScores.size() != rangeSize(group.first, group.last)) {
      throw std::exception();
    }
  } catch (const std::exception&) {
    group.testScores.clear();
    group.first = 0;
    group.last = 0;
    return;
  }
  std::int32_t sum = 0;
  for (const std::int32_t entry : group.testScores) {
    sum = wrappingAdd(sum, entry);
  }
  if (group.score < sum) {
    group.score = sum;
  }
}

}  // namespace

TestGroup::TestGroup(std::int32_t groupKind, std::uint32_t firstTest, std::uint32_t lastTest,
                     std::int32_t points, const std::string& scoreText)
    : kind(groupKind), first(firstTest), last(lastTest), score(points) {
  if (kind == ListedScores && first < last) {
    buildScoreList(*this, scoreText);
  } else {
    splitScore(*this);
  }
}

std::int32_t TestGroup::testScore(std::uint32_t t) const {
  if (t < first || t > last) {
    return 0;
  }
  switch (kind) {
    case EvenSplit:
      // Unsigned on purpose: a negative remainder lies above every distance, so then every
      // test earns the extra point.
      return last - t < static_cast<std::uint32_t>(remainder) ? wrappingAdd(perTest, 1)
                                                              : perTest;
    case ListedScores: {
      const std::uint32_t index = t - first;
      return index < testScores.size() ? testScores[index] : 0;
    }
    default:
      return 0;
  }
}

bool TestGroup::isAcceptable() const {
  if (first >= last) {
    return false;
  }
  if (kind != ListedScores) {
    return true;
  }
  if (testScores.size() != rangeSize(first, last)) {
    return false;
  }
  for (const std::int32_t entry : testScores) {
    if (entry < 0) {
      std::fputs(negativeScoreWarning, stderr);
    }
  }
  return true;
}

}  // namespace dak::valuer
