// dak_kq_slow: the reference solution with a quadratic exchange sort in place of the
// standard library's sort.
//
// Every other step is the reference's, the two checks included: it gives the same answers
// and stops at the same checks, so that only its running time, which grows with the square
// of N, tells it apart. The jury reads the checks' line numbers in the run log, so they
// stay on lines 27 and 31, as in dak_kq.
#include <cstdio>
#include <utility>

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

  // Exchange sort, N(N - 1)/2 comparisons whatever the order: after the pass for j,
  // costs[j] holds the smallest of entries j to N - 1. Equal entries stay where they are.
  for (int j = 0; j < N; ++j) {
    for (int p = j + 1; p < N; ++p) {
      if (costs[p] < costs[j]) {
        std::swap(costs[p], costs[j]);
      }
    }
  }

  int answer = 0;
  while (answer < N && costs[answer] <= C) {
    C -= costs[answer];
    ++answer;
  }
  std::printf("%d\n", answer);
  return 0;
}
