#include "test_design.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "problem_limits.h"
#include "random.h"
#include "test_plan.h"

namespace dak::jury {
namespace {

enum class Order {
  AsDrawn,     // the order the items were drawn in: random
  Descending,  // dearest first, the items that never reach the target before all others
  Ascending,   // cheapest first
};

// Weights of the kinds of items a generated test mixes.
struct Kinds {
  int reach = 0;          // below the target, gain >= 1: a cost between minCost and maxCost
  int never = 0;          // below the target with gain 0: can never reach it
  int atTarget = 0;       // a = K, any gain
  int aboveShort = 0;     // a > K, gain larger than the excess
  int aboveMultiple = 0;  // a > K, the excess a multiple of the gain
  int aboveStuck = 0;     // a >= K with gain 0
};

struct Mix {
  int items = 0;
  int target = 0;
  int minCost = 1;
  int maxCost = 0;  // at most the target
  Kinds kinds;
  // The budget pays exactly for this share (per mille) of the reachable items, the
  // cheapest first, so that the last one it pays for costs what is left of it...
  int budgetShare = 500;
  // ...unless this is set: the budget itself.
  int fixedBudget = 0;
  Order order = Order::AsDrawn;
};

// An item with the cost it was drawn for (0 at or above the target, more than any budget
// for one that never reaches it), kept to order the items and to set the budget.
struct Drawn {
  Item item;
  std::int64_t cost = 0;
};

constexpr std::int64_t neverCost = std::int64_t{inf} + 1;

int toInt(std::int64_t value) {
  if (value < 0 || value > inf) {
    throw std::logic_error("a generated value left the problem's limits");
  }
  return static_cast<int>(value);
}

// An item below the target K that needs exactly `cost` units (1 <= cost <= K): a gain b
// with (cost - 1) * b < K, then a distance d = K - a in ((cost - 1) * b, cost * b].
Drawn reachable(Random& random, std::int64_t target, std::int64_t cost) {
  const std::int64_t maxGain = cost == 1 ? inf : std::min<std::int64_t>(inf, (target - 1) / (cost - 1));
  const std::int64_t gain = random.chance(1, 4) ? 1 : random.between(1, maxGain);
  const std::int64_t distance =
      random.between((cost - 1) * gain + 1, std::min(cost * gain, target));
  return {{toInt(target - distance), toInt(gain)}, cost};
}

std::int64_t anyGain(Random& random, int minGain) {
  return random.chance(1, 3) ? minGain : random.between(std::max(minGain, 1), inf);
}

Drawn drawItem(Random& random, const Mix& mix, int minGain) {
  const Kinds& k = mix.kinds;
  const std::int64_t target = mix.target;
  const int total = k.reach + k.never + k.atTarget + k.aboveShort + k.aboveMultiple + k.aboveStuck;
  auto pick = static_cast<int>(random.below(static_cast<std::uint64_t>(total)));
  const bool roomAbove = target < inf;

  if ((pick -= k.reach) < 0) {
    // The dearest cost now and then, so that it occurs in every test that allows it.
    const std::int64_t cost =
        random.chance(1, 64) ? mix.maxCost : random.between(mix.minCost, mix.maxCost);
    return reachable(random, target, cost);
  }
  if ((pick -= k.never) < 0) {
    return {{toInt(random.between(0, target - 1)), 0}, neverCost};
  }
  if ((pick -= k.atTarget) < 0 || !roomAbove) {
    return {{toInt(target), toInt(anyGain(random, minGain))}, 0};
  }
  if ((pick -= k.aboveShort) < 0) {
    const std::int64_t a = random.chance(1, 8) ? inf : random.between(target + 1, inf);
    return {{toInt(a), toInt(random.between(a - target + 1, inf))}, 0};
  }
  if ((pick -= k.aboveMultiple) < 0) {
    const std::int64_t gain = random.between(1, std::min<std::int64_t>(1000, inf - target));
    const std::int64_t times = random.between(1, std::min<std::int64_t>(1000000, (inf - target) / gain));
    return {{toInt(target + times * gain), toInt(gain)}, 0};
  }
  return {{toInt(random.chance(1, 4) ? inf : random.between(target, inf)), 0}, 0};
}

std::int64_t exactBudget(const std::vector<Drawn>& drawn, int share) {
  std::vector<std::int64_t> costs;
  for (const Drawn& d : drawn) {
    if (d.cost > 0 && d.cost < neverCost) costs.push_back(d.cost);
  }
  std::sort(costs.begin(), costs.end());
  const std::size_t paid = costs.size() * static_cast<std::size_t>(share) / 1000;
  std::int64_t budget = 0;
  for (std::size_t i = 0; i < paid && budget + costs[i] <= inf; ++i) {
    budget += costs[i];
  }
  return std::max<std::int64_t>(budget, 1);
}

TestInput generate(int number, const Mix& mix) {
  const Group& group = groupOf(number);
  if (mix.items < 1 || mix.items > group.maxItems || mix.maxCost > mix.target ||
      (group.minGain > 0 && (mix.kinds.never > 0 || mix.kinds.aboveStuck > 0))) {
    throw std::logic_error("test " + std::to_string(number) + " breaks its group's constraints");
  }
  Random random(std::uint64_t{0x64616b0000000000} + static_cast<std::uint64_t>(number));
  std::vector<Drawn> drawn;
  drawn.reserve(static_cast<std::size_t>(mix.items));
  for (int i = 0; i < mix.items; ++i) {
    drawn.push_back(drawItem(random, mix, group.minGain));
  }
  if (mix.order != Order::AsDrawn) {
    // A stable sort: equal costs keep the order they were drawn in, on every library.
    std::stable_sort(drawn.begin(), drawn.end(), [&](const Drawn& x, const Drawn& y) {
      return mix.order == Order::Ascending ? x.cost < y.cost : x.cost > y.cost;
    });
  }
  TestInput test;
  test.target = mix.target;
  test.budget = toInt(mix.fixedBudget > 0 ? mix.fixedBudget : exactBudget(drawn, mix.budgetShare));
  for (const Drawn& d : drawn) {
    test.items.push_back(d.item);
  }
  return test;
}

TestInput written(int budget, int target, std::vector<Item> items) {
  return {budget, target, std::move(items)};
}

// The mixes by the kinds they hold.
constexpr Kinds everyKind{10, 2, 2, 2, 2, 2};
constexpr Kinds gaining{10, 0, 2, 2, 2, 0};       // for the groups where every b >= 1
constexpr Kinds onlyBelow{10, 2, 0, 0, 0, 0};     // every item still to be raised
constexpr Kinds onlyReached{0, 0, 3, 3, 2, 2};    // every item at or above the target
constexpr Kinds reachedGaining{0, 0, 3, 3, 2, 0};
constexpr Kinds onlyNever{0, 1, 0, 0, 0, 0};
constexpr Kinds manyMultiples{6, 1, 1, 1, 8, 1};
constexpr Kinds gainingMultiples{6, 0, 1, 1, 8, 0};

}  // namespace

TestInput makeTest(int number) {
  constexpr int million = 1000000;
  switch (number) {
    // Group 1: the worked examples.
    case 1: return written(10, 10, {{4, 3}, {0, 3}, {9, 0}});
    case 2: return written(100, 10, {{0, 1}, {0, 2}, {0, 5}});

    // Group 2: small, written by hand or drawn, every awkward case in a few items.
    case 3: return written(1, 1, {{1, 0}});                  // at the target, no gain
    case 4: return written(inf, inf, {{0, 0}});              // can never reach it
    case 5: return written(inf, 1, {{inf, 1}, {inf, 1}, {inf, 1}});  // far above, budget inf
    case 6: return written(5, 10, {{5, 1}, {9, 1}, {9, 1}});  // the dearest first, costing C
    case 7: return written(1, 5, {{6, 10}, {4, 1}});  // above, with a gain beyond the excess
    // Every kind at the limits (a = 0 and inf, b = 0 and inf, K = inf), the dearest first.
    case 8:
      return written(6, inf, {{0, 0}, {0, 1}, {999999995, 1}, {999999990, 5}, {999999996, 2},
                              {0, 500000000}, {999999999, inf}, {999999997, 3}, {inf, 0},
                              {inf, inf}});
    case 9: return generate(number, {.items = 10, .target = 20, .maxCost = 20, .kinds = everyKind});
    case 10:
      return generate(number, {.items = 10, .target = 1, .maxCost = 1, .kinds = everyKind,
                               .fixedBudget = 1, .order = Order::Descending});

    // Group 3: N <= 1000.
    case 11: return generate(number, {.items = 1000, .target = inf, .maxCost = inf, .kinds = everyKind});
    case 12:
      return generate(number, {.items = 1000, .target = 1, .maxCost = 1, .kinds = everyKind,
                               .fixedBudget = 1});
    case 13:
      return generate(number, {.items = 1000, .target = 1000, .maxCost = 1000, .kinds = everyKind,
                               .fixedBudget = inf});
    case 14: return generate(number, {.items = 1000, .target = inf, .maxCost = inf, .kinds = onlyNever});
    case 15:
      return generate(number, {.items = 1000, .target = 777, .maxCost = 1, .kinds = onlyReached,
                               .fixedBudget = 100});
    case 16:
      return generate(number, {.items = 1000, .target = million, .maxCost = 5000, .kinds = everyKind,
                               .budgetShare = 300, .order = Order::Descending});
    case 17:
      return generate(number, {.items = 999, .target = million, .maxCost = million, .kinds = everyKind,
                               .budgetShare = 700, .order = Order::Ascending});
    case 18:
      return generate(number, {.items = 1000, .target = 50, .minCost = 2, .maxCost = 50,
                               .kinds = everyKind, .fixedBudget = 1});
    case 19:
      return generate(number, {.items = 1000, .target = 100, .minCost = 7, .maxCost = 7,
                               .kinds = everyKind, .budgetShare = 500});
    case 20:
      return generate(number, {.items = 500, .target = 100000, .maxCost = 100000, .kinds = everyKind,
                               .budgetShare = 1000});
    case 21:
      return generate(number, {.items = 1000, .target = 1000, .maxCost = 100, .kinds = manyMultiples});
    case 22:
      return generate(number, {.items = 1000, .target = inf, .maxCost = 3, .kinds = everyKind,
                               .order = Order::Descending});
    case 23: return generate(number, {.items = 100, .target = 30, .maxCost = 30, .kinds = everyKind});
    case 24:
      return generate(number, {.items = 1000, .target = inf, .minCost = 1000000, .maxCost = inf,
                               .kinds = onlyBelow, .budgetShare = 1000});

    // Group 4: N <= 10000.
    case 25: return generate(number, {.items = 10000, .target = million, .maxCost = 10000, .kinds = everyKind});
    case 26:
      return generate(number, {.items = 10000, .target = inf, .maxCost = million, .kinds = everyKind,
                               .budgetShare = 200, .order = Order::Descending});
    case 27:
      return generate(number, {.items = 10000, .target = inf, .maxCost = inf, .kinds = everyKind,
                               .fixedBudget = inf});
    case 28:
      return generate(number, {.items = 9999, .target = 5000, .maxCost = 5000, .kinds = everyKind,
                               .budgetShare = 900, .order = Order::Ascending});
    case 29:
      return generate(number, {.items = 5000, .target = 123456, .maxCost = 1, .kinds = onlyReached,
                               .fixedBudget = 1000});
    case 30:
      return generate(number, {.items = 10000, .target = 10, .maxCost = 10, .kinds = everyKind,
                               .fixedBudget = 1});

    // Group 5: N <= nmax, every gain at least 1.
    case 31: return generate(number, {.items = nmax, .target = million, .maxCost = million, .kinds = gaining});
    case 32:
      return generate(number, {.items = nmax, .target = inf, .maxCost = 1000, .kinds = gaining,
                               .budgetShare = 300, .order = Order::Descending});
    case 33:
      return generate(number, {.items = nmax, .target = 1, .maxCost = 1, .kinds = gaining,
                               .fixedBudget = inf});
    case 34: return generate(number, {.items = nmax, .target = inf, .maxCost = inf, .kinds = gaining});
    case 35:
      return generate(number, {.items = 500000, .target = 100000, .maxCost = 100000, .kinds = gaining,
                               .budgetShare = 800});
    case 36:
      return generate(number, {.items = 200000, .target = million, .maxCost = 1000, .kinds = gaining,
                               .order = Order::Ascending});
    case 37:
      return generate(number, {.items = nmax, .target = 1000, .maxCost = 1000, .kinds = gaining,
                               .fixedBudget = 1});
    case 38:
      return generate(number, {.items = 750000, .target = 999, .maxCost = 1, .kinds = reachedGaining,
                               .fixedBudget = 1000});
    case 39: return generate(number, {.items = nmax, .target = 100, .maxCost = 20, .kinds = gaining, .budgetShare = 1000});
    case 40:
      return generate(number, {.items = 300000, .target = inf, .maxCost = 100000, .kinds = gaining,
                               .budgetShare = 100});
    case 41:
      return generate(number, {.items = nmax, .target = 1000, .minCost = 3, .maxCost = 3,
                               .kinds = gaining});
    case 42:
      return generate(number, {.items = 600000, .target = million, .maxCost = 2000, .kinds = gaining,
                               .order = Order::Descending});
    case 43: return generate(number, {.items = 999999, .target = 5000, .maxCost = 5000, .kinds = gaining});
    case 44:
      return generate(number, {.items = 400000, .target = 100000, .maxCost = 100,
                               .kinds = gainingMultiples});

    // Group 6: N <= nmax, no further constraints.
    case 45: return generate(number, {.items = nmax, .target = million, .maxCost = million, .kinds = everyKind});
    case 46:
      return generate(number, {.items = nmax, .target = inf, .maxCost = 5000, .kinds = everyKind,
                               .budgetShare = 400, .order = Order::Descending});
    case 47: return generate(number, {.items = nmax, .target = inf, .maxCost = inf, .kinds = onlyNever});
    case 48:
      return generate(number, {.items = nmax, .target = 31337, .maxCost = 1, .kinds = onlyReached,
                               .fixedBudget = 1});
    case 49:
      return generate(number, {.items = nmax, .target = inf, .maxCost = inf, .kinds = everyKind,
                               .fixedBudget = inf});
    case 50:
      return generate(number, {.items = 800000, .target = 1000, .maxCost = 1000, .kinds = everyKind,
                               .budgetShare = 1000});
    case 51:
      return generate(number, {.items = nmax, .target = 100000, .maxCost = 100000, .kinds = everyKind,
                               .budgetShare = 600, .order = Order::Ascending});
    case 52:
      return generate(number, {.items = 250000, .target = 1, .maxCost = 1, .kinds = everyKind,
                               .budgetShare = 500});
    case 53: return generate(number, {.items = nmax, .target = 10000, .maxCost = 10000, .kinds = everyKind, .budgetShare = 50});
    case 54:
      return generate(number, {.items = 900000, .target = million, .maxCost = 100, .kinds = manyMultiples,
                               .budgetShare = 900, .order = Order::Descending});
    default: throw std::out_of_range("no test " + std::to_string(number));
  }
}

}  // namespace dak::jury
