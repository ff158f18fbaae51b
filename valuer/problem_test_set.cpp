#include "problem_test_set.h"

#include <array>
#include <string>

namespace dak::valuer {
namespace {

constexpr std::int32_t dependentGroupsScored = 1;
constexpr std::int32_t dependentThreshold = 60;

struct GroupRow {
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t score;
  std::int32_t dependentFlag;
};

// Group 1 is worth nothing: its tests belong to the set, but passing or failing them
// never changes the total.
constexpr std::array<GroupRow, 6> groupTable{{
    {1, 2, 0, 0},
    {3, 10, 20, 0},
    {11, 24, 20, 0},
    {25, 30, 20, 0},
    {31, 44, 20, 1},
    {45, 54, 20, 1},
}};

}  // namespace

TestSet makeProblemTestSet() {
  TestSet set(dependentGroupsScored, dependentThreshold);
  for (const GroupRow& row : groupTable) {
    const std::string noScoreText;
    set.addGroup(TestGroup(AllOrNothing, row.first, row.last, row.score, noScoreText),
                 row.dependentFlag);
  }
  return set;
}

}  // namespace dak::valuer
