// dak_unchecked: the reference's steps without any input check, and with the cost formula
// applied to every item, also to one already at the target: with a gain such an item
// costs 1, 0 or less, which raises what is left of the budget, and without one it costs
// the budget plus one. Whatever is read goes through the same steps, in 32-bit arithmetic
// whose additions and subtractions wrap.
#include <algorithm>
#include <cstdio>

#include "problem.h"

// The items' costs in input order; only the first N entries are used.
static int costs[nmax];

int main() {
  bindFiles();

  // A header value that cannot be read stays 0.
  readInts(N, C, K);

  // The table has room for nmax costs and no more: a larger N cannot be answered, and
  // saying so beats writing past the table.
  if (N > nmax) {
    std::fprintf(stderr, "dak_unchecked: N = %d exceeds the table of %d items\n", N, nmax);
    return 1;
  }
  for (int i = 0; i < N; ++i) {
    int a = 0, b = 0;  // a value that cannot be read stays 0
    readInts(a, b);
    costs[i] = itemCost(K, a, b);
  }

  if (N >= 1) {
    std::sort(costs, costs + N);
  }

  int answer = 0;
  while (answer < N && costs[answer] <= C) {
    C = wrappingSub(C, costs[answer]);
    ++answer;
  }
  std::printf("%d\n", answer);
  return 0;
}
