// One inclusive range of the problem's numbered tests, the points it is worth and the rule
// by which a submission earns them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dak::valuer {

// Scoring kinds. A group's kind may hold any other value too: its tests then earn nothing.
inline constexpr std::int32_t AllOrNothing = 0;  // the whole score when every test passed
inline constexpr std::int32_t EvenSplit = 1;     // the score spread over the tests
inline constexpr std::int32_t ListedScores = 2;  // each test its own points, from a text

class TestGroup {
 public:
  // `scoreText` holds the per-test points, separated by spaces, and is read only for a
  // ListedScores group of at least two tests. A list that cannot be built leaves the group
  // emptied (first and last 0, no entries), which isAcceptable rejects.
  TestGroup(std::int32_t groupKind, std::uint32_t firstTest, std::uint32_t lastTest,
            std::int32_t points, const std::string& scoreText);

  // The points test `t` earns when it passed; 0 outside the range and for a test that has
  // no entry in the list.
  [[nodiscard]] std::int32_t testScore(std::uint32_t t) const;

  // Whether the group may join a test set; warns once per negative entry of a list.
  [[nodiscard]] bool isAcceptable() const;

  std::int32_t kind;
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t score;
  std::int32_t perTest = 0;
  std::int32_t remainder = 0;
  std::vector<std::int32_t> testScores;
};

// How many tests lie in the range first..last: 0 when first is above last, and up to 2^32,
// which does not fit in 32 bits.
constexpr std::uint64_t rangeSize(std::uint32_t first, std::uint32_t last) {
  return first > last ? 0 : std::uint64_t{last} - first + 1;
}

}  // namespace dak::valuer
