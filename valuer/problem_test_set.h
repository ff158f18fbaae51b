// The problem's own grouping of its 54 tests, fixed in the program.
#pragma once

#include <cstdint>

#include "test_set.h"

namespace dak::valuer {

// The points the problem's groups are worth together.
inline constexpr std::int32_t problemTotalScore = 100;

// The problem's test set: six all-or-nothing groups over tests 1 to 54, the last two
// counting only once the first four have earned 60 points.
TestSet makeProblemTestSet();

}  // namespace dak::valuer
