// Shrinking an input that shows a difference to a minimal one that still shows it: fewer
// items, then numbers moved toward 0, 1 and the target, every step within the limits.
#pragma once

#include <string>
#include <vector>

#include "differential.h"
#include "search.h"
#include "test_input.h"

namespace dak::jury {

struct Shrunk {
  TestInput input;
  Comparison comparison;
  int steps = 0;  // simpler inputs taken on the way
};

// The inputs one step simpler than `input`, the largest steps first: halves of the items
// down to single ones dropped (a single one also with its cost taken off the budget),
// then the same costs in the smallest numbers, then the budget, the target (alone, with
// every start value moved along with it, and with the budget lowered as much too) and
// each item's numbers moved toward simple values, the whole way first, then by halves of
// the distance. Each is smaller by a measure that cannot fall forever (fewer items, or a
// smaller sum of the numbers with each start value counted by its distance to 0 or to
// the target, whichever is nearer), so taking steps ends.
std::vector<TestInput> simplerInputs(const TestInput& input);

// Takes the first simpler input that still shows the same verdict, again and again, until
// none does. The result depends on the inputs alone, not on the number of jobs.
Shrunk shrinkDifference(const std::string& solution, Reference& reference,
                        const Difference& difference, unsigned jobs);

// The shrunk input in the tests' layout, then what each program answered or how the
// solution failed, every line after `indent`.
std::string describeShrunk(const Shrunk& shrunk, const std::string& solution,
                           const std::string& reference, const std::string& indent);

}  // namespace dak::jury
