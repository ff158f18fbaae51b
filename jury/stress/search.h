// The search for an input on which a solution and the reference differ: a series of
// random valid inputs, compared in parallel, ending at the first that shows a difference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "differential.h"
#include "test_input.h"

namespace dak::jury {

struct SearchPlan {
  std::uint64_t seed = 1;
  std::uint64_t count = 10000;  // inputs numbered 1 to count
  int maxItems = 10;
  unsigned jobs = 1;
};

struct Difference {
  std::uint64_t number = 0;  // of the input in the series
  TestInput input;
  Comparison comparison;
};

// The lowest-numbered input of the series on which `solution` differs from the
// reference, whatever the number of jobs; nothing when none of them does. Throws
// ReferenceFailure, with the input's number, when the reference fails first.
std::optional<Difference> findDifference(const std::string& solution, Reference& reference,
                                         const SearchPlan& plan);

// The input's text in the tests' layout, checked against the validator's rules: a
// comparison is only ever made on a valid input.
std::string validText(const TestInput& input);

}  // namespace dak::jury
