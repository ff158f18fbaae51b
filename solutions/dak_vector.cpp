// dak_vector: keeps the costs in a growable array and checks nothing.
//
// Its file names are fixed, an item below the target that gains nothing costs a fixed
// 1001000000 instead of the budget plus one, every cost is examined (one that what is
// left cannot pay is passed over, and a later one may still be taken), and the answer is
// written without a newline. Whatever is read goes through the same steps, in 32-bit
// arithmetic whose additions and subtractions wrap. dak_vector_unsorted is this source
// built without the ordering step.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "stream_io.h"
#include "wrap.h"

#ifdef DAK_VECTOR_IN_INPUT_ORDER
const char* const programName = "dak_vector_unsorted";
const bool sortCosts = false;
#else
const char* const programName = "dak_vector";
const bool sortCosts = true;
#endif

// More than any budget within the limits, so such an item is never paid for there.
const int unreachableCost = 1001000000;

// The items' costs in input order.
static std::vector<int> costs;

// Running out of memory for the costs (a huge N) ends the run with a message and a
// failure status; dak.out then exists and is empty.
int main() try {
  bindStream("dak.in", "r", stdin);
  bindStream("dak.out", "w", stdout);

  // A value that cannot be read keeps the one it had: 0, or for an item the value of the
  // item before.
  int N = 0, C = 0, K = 0, a = 0, b = 0;
  readInts(N, C, K);
  for (int i = 0; i < N; ++i) {
    readInts(a, b);
    costs.push_back(a >= K ? 0 : b == 0 ? unreachableCost : unitsToCover(wrappingSub(K, a), b));
  }

  if (sortCosts) {
    std::sort(costs.begin(), costs.end());
  }

  int answer = 0;
  for (const int cost : costs) {
    if (cost <= C) {
      C = wrappingSub(C, cost);
      ++answer;
    }
  }
  std::printf("%d", answer);
  return 0;
} catch (const std::bad_alloc&) {
  std::fprintf(stderr, "%s: out of memory for the costs of the items\n", programName);
  return 1;
}
