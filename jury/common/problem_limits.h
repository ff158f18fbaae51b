// The problem's limits as the jury's tools check and use them. The solutions hold the same
// two numbers for their own checks; the validator's tests pin the two to each other by
// running the reference on inputs just inside and just outside every limit.
#pragma once

namespace dak::jury {

inline constexpr int nmax = 1000000;
inline constexpr int inf = 1000000000;

// The range each number of a test must lie in, both ends included. The validator holds
// every test to these, and the statement's build prints them from here (statement/).
struct Range {
  int low;
  int high;
};
inline constexpr Range itemsRange{1, nmax};  // N
inline constexpr Range budgetRange{1, inf};  // C
inline constexpr Range targetRange{1, inf};  // K
inline constexpr Range startRange{0, inf};   // a
inline constexpr Range gainRange{0, inf};    // b

}  // namespace dak::jury
