// What an item of an input costs by the solutions' own rule, for the tools that draw and
// shrink inputs around the costs.
#pragma once

#include <cstdint>
#include <optional>

#include "test_input.h"

namespace dak::jury {

// The whole units of budget the item needs to reach the target; nothing for an item that
// gains nothing and never gets there.
std::optional<std::int64_t> itemCost(const Item& item, int target);

}  // namespace dak::jury
