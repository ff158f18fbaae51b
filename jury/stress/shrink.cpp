#include "shrink.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "item_cost.h"
#include "parallel.h"
#include "problem_limits.h"

namespace dak::jury {
namespace {

struct Size {
  std::size_t items = 0;
  std::int64_t numbers = 0;
  auto operator<=>(const Size&) const = default;
};

Size sizeOf(const TestInput& input) {
  std::int64_t numbers = std::int64_t{input.budget} + input.target;
  for (const Item& item : input.items) {
    const std::int64_t offTarget = std::int64_t{item.a} - input.target;
    numbers += item.b + std::min<std::int64_t>(item.a, offTarget < 0 ? -offTarget : offTarget);
  }
  return {input.items.size(), numbers};
}

// The values to try in place of `current`, the largest moves first: for each goal in
// turn the goal itself, then the points halfway, a quarter of the way, ... down to one
// step toward it, so that a value that may only move a little still gets there in a few
// dozen steps rather than one unit at a time. Only distinct values within low..high.
std::vector<int> movesOf(int current, std::initializer_list<std::int64_t> goals,
                         std::int64_t low, std::int64_t high) {
  std::vector<int> moves;
  const auto add = [&](std::int64_t value) {
    if (value < low || value > high || value == current) return;
    const auto move = static_cast<int>(value);
    if (std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
  };
  for (const std::int64_t goal : goals) {
    add(goal);
    for (std::int64_t distance = (current - goal) / 2; distance != 0; distance /= 2) {
      add(current - distance);
    }
  }
  return moves;
}

void dropItems(const TestInput& input, std::vector<TestInput>& out) {
  const std::size_t n = input.items.size();
  for (std::size_t chunk = n / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t start = 0; start < n; start += chunk) {
      TestInput fewer = input;
      const auto first = fewer.items.begin() + static_cast<std::ptrdiff_t>(start);
      fewer.items.erase(first, first + static_cast<std::ptrdiff_t>(std::min(chunk, n - start)));
      out.push_back(std::move(fewer));
    }
  }
  // An item dropped together with what it cost: the items bought before it stay bought,
  // where dropping it alone could leave budget for one more.
  for (std::size_t i = 0; i < n; ++i) {
    const auto cost = itemCost(input.items[i], input.target);
    if (!cost || *cost == 0 || input.budget - *cost < 1) continue;
    TestInput fewer = input;
    fewer.items.erase(fewer.items.begin() + static_cast<std::ptrdiff_t>(i));
    fewer.budget = static_cast<int>(input.budget - *cost);
    out.push_back(std::move(fewer));
  }
}

// The same costs in the smallest numbers: the target at the dearest finite cost, every
// item that can get there with gain 1 and its cost as its distance, every other with
// nothing. A program that goes by the costs, as it should, meets the same problem.
TestInput byCosts(const TestInput& input) {
  std::int64_t target = 1;
  for (const Item& item : input.items) {
    if (const auto cost = itemCost(item, input.target)) target = std::max(target, *cost);
  }
  TestInput costs = input;
  costs.target = static_cast<int>(target);
  for (Item& item : costs.items) {
    const auto cost = itemCost(item, input.target);
    item = cost ? Item{static_cast<int>(target - *cost), *cost == 0 ? 0 : 1} : Item{0, 0};
  }
  return costs;
}

void moveNumbers(const TestInput& input, std::vector<TestInput>& out) {
  out.push_back(byCosts(input));
  const std::int64_t k = input.target;
  for (const int budget : movesOf(input.budget, {1}, 1, inf)) {
    TestInput moved = input;
    moved.budget = budget;
    out.push_back(std::move(moved));
  }
  for (const int target : movesOf(input.target, {1}, 1, k - 1)) {
    // With the start values moved along, each item keeps its distance to the target.
    TestInput along = input;
    along.target = target;
    for (Item& item : along.items) item.a = std::max(item.a - (input.target - target), 0);
    out.push_back(along);
    TestInput alone = input;
    alone.target = target;
    out.push_back(std::move(alone));
    // And the budget lowered as much: an item that starts below the moved distance gets
    // that much cheaper, and the budget keeps what it leaves over.
    const int lower = input.target - target;
    if (input.budget - lower >= 1) {
      TestInput both = along;
      both.budget = input.budget - lower;
      out.push_back(std::move(both));
    }
  }
  for (std::size_t i = 0; i < input.items.size(); ++i) {
    for (const int start : movesOf(input.items[i].a, {0, k, k - 1, k + 1}, 0, inf)) {
      TestInput moved = input;
      moved.items[i].a = start;
      out.push_back(std::move(moved));
    }
    for (const int gain : movesOf(input.items[i].b, {0, 1}, 0, inf)) {
      TestInput moved = input;
      moved.items[i].b = gain;
      out.push_back(std::move(moved));
    }
  }
}

}  // namespace

std::vector<TestInput> simplerInputs(const TestInput& input) {
  std::vector<TestInput> steps;
  dropItems(input, steps);
  moveNumbers(input, steps);
  const Size size = sizeOf(input);
  std::erase_if(steps, [&](const TestInput& step) {
    return step.items.empty() || !(sizeOf(step) < size);
  });
  return steps;
}

Shrunk shrinkDifference(const std::string& solution, Reference& reference,
                        const Difference& difference, unsigned jobs) {
  Shrunk shrunk{difference.input, difference.comparison, 0};
  // Inputs already seen not to show it: the programs answer an input alike every time.
  std::mutex mutex;
  std::set<std::string> without;
  for (;;) {
    const std::vector<TestInput> steps = simplerInputs(shrunk.input);
    std::vector<std::optional<Comparison>> shown(steps.size());
    const auto first = firstInParallel(steps.size(), jobs, [&](std::size_t i) {
      const std::string text = validText(steps[i]);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (without.count(text) != 0) return false;
      }
      Comparison comparison;
      try {
        comparison = compare(solution, reference, text);
      } catch (const ReferenceFailure& failure) {
        throw ReferenceFailure(std::string(failure.what()) + " on a shrunk input");
      }
      if (comparison.verdict != shrunk.comparison.verdict) {
        const std::lock_guard<std::mutex> lock(mutex);
        without.insert(text);
        return false;
      }
      shown[i] = std::move(comparison);
      return true;
    });
    if (!first) return shrunk;
    shrunk.input = steps[*first];
    shrunk.comparison = std::move(*shown[*first]);
    ++shrunk.steps;
  }
}

std::string describeShrunk(const Shrunk& shrunk, const std::string& solution,
                           const std::string& reference, const std::string& indent) {
  std::ostringstream text;
  std::istringstream lines(formatTest(shrunk.input));
  for (std::string line; std::getline(lines, line);) text << indent << line << '\n';
  const Comparison& c = shrunk.comparison;
  if (c.verdict == Verdict::WrongAnswer) {
    text << indent << solution << " answered: " << shownAnswer(c.solutionOutput) << '\n';
  } else {
    text << indent << solution << ": " << verdictName(c.verdict) << ", " << c.reason << '\n';
  }
  text << indent << reference << " answered: " << shownAnswer(c.referenceOutput) << '\n';
  return text.str();
}

}  // namespace dak::jury
