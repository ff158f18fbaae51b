// 32-bit two's-complement arithmetic for the solutions that put any input through their
// steps: a result outside the signed range wraps modulo 2^32 instead of overflowing.
#pragma once

inline int wrappingAdd(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(y));
}
inline int wrappingSub(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(x) - static_cast<unsigned>(y));
}

// The whole units of `gain` (not 0) that cover `distance`: the quotient truncated toward
// zero, plus one when the division leaves a remainder. The one quotient beyond the 32-bit
// range, INT_MIN / -1, wraps to INT_MIN; a gain of -1 never leaves a remainder. Adding the
// one cannot overflow: a quotient of INT_MAX comes only from INT_MAX / 1, which is exact.
inline int unitsToCover(int distance, int gain) {
  if (gain == -1) {
    return wrappingSub(0, distance);
  }
  const int q = distance / gain;
  return distance % gain != 0 ? q + 1 : q;
}
