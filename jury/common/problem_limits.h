// The problem's limits as the jury's tools check and use them. The solutions hold the same
// two numbers for their own checks; the validator's tests pin the two to each other by
// running the reference on inputs just inside and just outside every limit.
#pragma once

namespace dak::jury {

inline constexpr int nmax = 1000000;
inline constexpr int inf = 1000000000;

}  // namespace dak::jury
