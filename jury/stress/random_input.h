// Random small inputs of the problem, for comparing a solution with the reference. Each
// comes from its seed and its number alone, drawn with the generator's engine: values at
// and around the limits and the target, gains near the distance to the target, budgets
// near the sum of the cheapest costs. Every input keeps the validator's rules.
#pragma once

#include <cstdint>

#include "test_input.h"

namespace dak::jury {

// The input numbered `number` (from 1) of the series `seed`, with 1 to maxItems items.
TestInput drawInput(std::uint64_t seed, std::uint64_t number, int maxItems);

}  // namespace dak::jury
