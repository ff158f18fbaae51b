// Any bytes as dak.in, through what every solution does with it: the header and item
// reads, the reference cost rule with the test of the start value against the target (as
// the checked solutions use it) and without it (as dak_unchecked does), and the count,
// with the checked solutions' plain subtraction and the unchecked one's wrapping one.
// The growable-array solutions divide with the same unitsToCover that itemCost calls, on
// the same wrapped distances, so it is reached here over the whole 32-bit range; what is
// their own is left to the runs of the real programs (replay_solutions).
//
// The solutions are straight-line programs, so the pieces they share are fuzzed here,
// called in the order in which the programs call them. Each input is written into one
// in-memory file, on which standard input is then bound as the solutions bind it to
// dak.in, so every pass starts on a fresh stream at the first byte.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "problem.h"

namespace {

int inputFile = -1;
std::string inputPath;  // a name of the in-memory file that the solutions' binding can open

void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz_problem_read: %s\n", what);
    std::abort();
  }
}

int wrap32(std::int64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The cost rule in 64-bit arithmetic, where every intermediate value fits, wrapped to 32
// bits only at the end.
int expectedCost(int target, int start, int gain, int budget) {
  if (gain == 0) {
    return wrap32(std::int64_t{budget} + 1);
  }
  const std::int64_t d = wrap32(std::int64_t{target} - start);
  const std::int64_t q = d / gain;
  return wrap32(q + (d - q * gain != 0 ? 1 : 0));
}

void store(const std::uint8_t* data, std::size_t size) {
  require(ftruncate(inputFile, 0) == 0, "cannot empty the input file");
  require(pwrite(inputFile, data, size, 0) == static_cast<ssize_t>(size),
          "cannot write the input file");
}

// A rewind of the stream would not do: the C library may serve it from the bytes of the
// previous input still in its buffer.
void bindInput() { bindStream(inputPath.c_str(), "rt", stdin); }

// Reads one item, and tells whether the stream has stuck: a read that converted nothing
// and consumed nothing will do the same every time, so the programs' remaining iterations
// would repeat this one with the same values.
bool readItem(int& a, int& b) {
  const long before = std::ftell(stdin);
  const int converted = readInts(a, b);
  return converted != 0 || std::ftell(stdin) != before;
}

void checkedPath() {
  N = C = K = 0;
  readInts(N, C, K);
  if (!(N >= 1 && N <= nmax && C >= 1 && C <= inf && K >= 1 && K <= inf)) {
    return;
  }
  std::vector<int> costs;
  for (int i = 0; i < N; ++i) {
    int a = -1, b = -1;
    readInts(a, b);
    if (!(a >= 0 && a <= inf && b >= 0 && b <= inf)) {
      return;
    }
    const int cost = a >= K ? 0 : itemCost(K, a, b);
    require(cost >= 0 && cost <= (b == 0 ? C + 1 : inf), "a reference cost lies out of range");
    require(a >= K || cost == expectedCost(K, a, b, C), "itemCost differs from the rule");
    costs.push_back(cost);
  }
  std::sort(costs.begin(), costs.end());
  int answer = 0;
  while (answer < N && costs[static_cast<std::size_t>(answer)] <= C) {
    C -= costs[static_cast<std::size_t>(answer)];  // as the checked solutions count
    ++answer;
  }
  require(C >= 0, "the budget left went negative");
}

void uncheckedPath() {
  N = C = K = 0;
  readInts(N, C, K);
  const int budget = C;
  std::vector<int> costs;
  int a = 0, b = 0;
  for (int i = 0; i < N && readItem(a, b); ++i) {
    const int cost = itemCost(K, a, b);
    require(cost == expectedCost(K, a, b, C), "itemCost differs from the rule");
    costs.push_back(cost);
  }
  std::sort(costs.begin(), costs.end());
  std::int64_t spent = 0;
  for (const int cost : costs) {
    if (cost > C) {
      break;
    }
    C = wrappingSub(C, cost);
    spent += cost;
  }
  require(C == wrap32(std::int64_t{budget} - spent), "the wrapping count lost track");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  inputFile = memfd_create("dak.in", 0);
  require(inputFile >= 0, "cannot make an in-memory file");
  inputPath = "/proc/self/fd/" + std::to_string(inputFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  store(data, size);
  bindInput();
  checkedPath();
  bindInput();
  uncheckedPath();
  return 0;
}
