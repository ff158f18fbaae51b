#include "random_input.h"

#include <algorithm>
#include <vector>

#include "problem_limits.h"
#include "item_cost.h"
#include "random.h"

namespace dak::jury {
namespace {

std::int64_t clamp(std::int64_t value, std::int64_t low, std::int64_t high) {
  return std::min(std::max(value, low), high);
}

std::int64_t drawTarget(Random& random) {
  switch (random.below(7)) {
    case 0: return 1;
    case 1: return 2;
    case 2: return random.between(1, 10);
    case 3: return random.between(1, 1000);
    case 4: return inf;
    case 5: return inf - random.between(1, 2);
    default: return random.between(1, inf);
  }
}

std::int64_t drawStart(Random& random, std::int64_t target) {
  switch (random.below(8)) {
    case 0: return 0;
    case 1: return target - 1;
    case 2: return target;
    case 3: return target + 1;
    case 4: return random.between(0, target);
    case 5: return random.between(target, inf);
    case 6: return inf;
    default: return random.between(0, 10);
  }
}

// Gains that make costs of 1 and 2 and quotients that are exact or just not.
std::int64_t drawGain(Random& random, std::int64_t distance) {
  const std::int64_t d = std::max<std::int64_t>(distance, 1);
  switch (random.below(9)) {
    case 0: return 0;
    case 1: return 1;
    case 2: return random.between(1, 10);
    case 3: return inf;
    case 4: return random.between(0, inf);
    case 5: return d + random.between(-1, 1);
    case 6: return d / 2 + random.between(-1, 1);
    case 7: return d / random.between(1, 10) + random.between(-1, 1);
    default: return d - 1;
  }
}

std::int64_t drawBudget(Random& random, std::vector<std::int64_t> costs) {
  switch (random.below(8)) {
    case 0: return 1;
    case 1: return inf;
    case 2: return random.between(1, inf);
    case 3: return random.between(1, 10);
    default: {
      // What the cheapest few cost together, give or take one unit.
      std::sort(costs.begin(), costs.end());
      const auto taken = static_cast<std::size_t>(random.below(costs.size() + 1));
      std::int64_t sum = 0;
      for (std::size_t i = 0; i < taken; ++i) sum += costs[i];
      return sum + random.between(-1, 1);
    }
  }
}

}  // namespace

TestInput drawInput(std::uint64_t seed, std::uint64_t number, int maxItems) {
  // A stream of its own for every input: the series' own start (the seed's first number)
  // offset by the input's number and mixed again, so that neither neighbouring numbers
  // nor neighbouring seeds share their inputs.
  const std::uint64_t series = Random(seed).next();
  Random random(Random(series + number).next());
  const std::int64_t items = random.between(1, std::max(maxItems, 1));
  const std::int64_t target = drawTarget(random);
  TestInput input;
  input.target = static_cast<int>(target);
  std::vector<std::int64_t> costs;
  for (std::int64_t i = 0; i < items; ++i) {
    const auto a = static_cast<int>(clamp(drawStart(random, target), 0, inf));
    const auto b = static_cast<int>(clamp(drawGain(random, target - a), 0, inf));
    input.items.push_back({a, b});
    if (const auto cost = itemCost(input.items.back(), input.target)) costs.push_back(*cost);
  }
  input.budget = static_cast<int>(clamp(drawBudget(random, std::move(costs)), 1, inf));
  return input;
}

}  // namespace dak::jury
