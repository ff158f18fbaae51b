#include "item_cost.h"

#include "wrap.h"

namespace dak::jury {

std::optional<std::int64_t> itemCost(const Item& item, int target) {
  if (item.a >= target) return 0;
  if (item.b == 0) return std::nullopt;
  // Within the limits the distance is positive and fits an int, so nothing wraps here.
  return unitsToCover(target - item.a, item.b);
}

}  // namespace dak::jury
