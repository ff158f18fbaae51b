// What the checked and unchecked solutions share: the limits, the problem data, the
// binding of dak.in and dak.out, and the reference cost rule.
#pragma once

// The input checks are part of the programs' interface: they stay in every build type.
#undef NDEBUG
#include <cassert>
#include <string>

#include "stream_io.h"
#include "wrap.h"

const int nmax = 1000000;
const int inf = 1000000000;

const std::string problemName = "dak";

// The problem data; 0 until read. During the count C holds what is left of the budget.
inline int N = 0;
inline int C = 0;
inline int K = 0;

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
    return wrappingAdd(C, 1);
  }
  return unitsToCover(wrappingSub(target, start), gain);
}
