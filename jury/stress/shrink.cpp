#include "shrink.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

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

// The distinct values among `wanted` within low..high, other than `current`, in order.
std::vector<int> movesOf(int current, std::initializer_list<std::int64_t> wanted,
                         std::int64_t low, std::int64_t high) {
  std::vector<int> moves;
  for (const std::int64_t value : wanted) {
    if (value < low || value > high || value == current) continue;
    const auto move = static_cast<int>(value);
    if (std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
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
}

void moveNumbers(const TestInput& input, std::vector<TestInput>& out) {
  const std::int64_t c = input.budget;
  const std::int64_t k = input.target;
  for (const int budget : movesOf(input.budget, {1, c / 2, c - 1}, 1, inf)) {
    TestInput moved = input;
    moved.budget = budget;
    out.push_back(std::move(moved));
  }
  for (const int target : movesOf(input.target, {1, k / 2, k - 1}, 1, k - 1)) {
    // With the start values moved along, each item keeps its distance to the target.
    TestInput along = input;
    along.target = target;
    for (Item& item : along.items) item.a = std::max(item.a - (input.target - target), 0);
    out.push_back(std::move(along));
    TestInput alone = input;
    alone.target = target;
    out.push_back(std::move(alone));
  }
  for (std::size_t i = 0; i < input.items.size(); ++i) {
    const std::int64_t a = input.items[i].a;
    const std::int64_t b = input.items[i].b;
    for (const int start : movesOf(input.items[i].a, {0, k - 1, k, k + 1, a / 2, a - 1, (a + k) / 2}, 0, inf)) {
      TestInput moved = input;
      moved.items[i].a = start;
      out.push_back(std::move(moved));
    }
    for (const int gain : movesOf(input.items[i].b, {0, 1, b / 2, b - 1}, 0, inf)) {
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
