// What the checked and unchecked solutions share: the limits, the problem data, the
// binding of dak.in and dak.out, and the reference cost rule.
#pragma once

// The input checks are part of the programs' interface: they stay in every build type.
#undef NDEBUG
#include <cassert>
#include <string>

#include "stream_io.h"

const int nmax = 1000000;
const int inf = 1000000000;

const std::string problemName = "dak";

// The problem data; 0 until read. During the count C holds what is left of the budget.
inline int N = 0;
inline int C = 0;
inline int K = 0;

// 32-bit two's-complement arithmetic: a result outside the signed range wraps.
inline int wrapAdd(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(y));
}
inline int wrapSub(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(x) - static_cast<unsigned>(y));
}

inline void bindFiles() {
  if (!problemName.empty()) {
    bindStream((problemName + ".in").c_str(), "rt", stdin);
    bindStream((problemName + ".out").c_str(), "wt", stdout);
  }
}

// Whole units of budget an item needs to reach the target: the quotient of
// (target - start) by gain, truncated toward zero, plus one when it leaves a remainder.
// An item that gains nothing costs more than the whole budget.
inline int itemCost(int target, int start, int gain) {
  if (gain == 0) {
    return wrapAdd(C, 1);
  }
  const int d = wrapSub(target, start);
  if (gain == -1) {
    return wrapSub(0, d);  // the one quotient that does not fit: -INT_MIN wraps to INT_MIN
  }
  const int q = d / gain;
  return d % gain != 0 ? q + 1 : q;
}
