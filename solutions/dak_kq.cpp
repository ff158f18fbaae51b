// dak_kq: the reference solution.
//
// Reads N items with a budget C and a target K, turns every item into the whole units
// of budget it needs to reach K, and counts how many of the cheapest items the budget
// pays for. The two checks are part of the program's interface: the jury reads their
// line numbers in the run log, so they stay on lines 27 and 31.
#include <algorithm>
#include <cstdio>

#include "problem.h"

// The items' costs in input order; only the first N entries are used.
static int costs[nmax];

int main() {
  bindFiles();

  // A header value that cannot be read stays 0 and fails the header check.
  readInts(N, C, K);



  // Input outside the limits is a broken test, not something to answer: a check stops
  // the program before anything is written. A number beyond the 32-bit range arrives
  // clamped, outside every limit.
  // Header check:
  assert(N >= 1 && N <= nmax && C >= 1 && C <= inf && K >= 1 && K <= inf);
  for (int i = 0; i < N; ++i) {
    int a = -1, b = -1;  // a value that cannot be read stays out of range
    readInts(a, b);
    assert(a >= 0 && a <= inf && b >= 0 && b <= inf);
    costs[i] = a >= K ? 0 : itemCost(K, a, b);
  }

  std::sort(costs, costs + N);

  int answer = 0;
  while (answer < N && costs[answer] <= C) {
    C -= costs[answer];
    ++answer;
  }
  std::printf("%d\n", answer);
  return 0;
}
