// A solution with one planted fault, for the stress tool's tests: it answers as the
// reference does, except that it takes one item too many when two items cost the same.
// Costs are worked out in 64 bits, so nothing wraps.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
  std::FILE* in = std::fopen("dak.in", "r");
  std::FILE* out = std::fopen("dak.out", "w");
  if (in == nullptr || out == nullptr) return 1;
  long long n = 0, c = 0, k = 0;
  if (std::fscanf(in, "%lld %lld %lld", &n, &c, &k) != 3 || n < 1) return 1;
  std::vector<long long> costs;
  for (long long i = 0; i < n; ++i) {
    long long a = 0, b = 0;
    if (std::fscanf(in, "%lld %lld", &a, &b) != 2) return 1;
    if (a >= k) costs.push_back(0);
    else if (b == 0) costs.push_back(c + 1);
    else costs.push_back((k - a + b - 1) / b);
  }
  std::sort(costs.begin(), costs.end());
  long long answer = 0;
  while (answer < n && costs[static_cast<std::size_t>(answer)] <= c) {
    c -= costs[static_cast<std::size_t>(answer)];
    ++answer;
  }
  const bool tie = std::adjacent_find(costs.begin(), costs.end()) != costs.end();
  std::fprintf(out, "%lld\n", tie ? answer + 1 : answer);
  return 0;
}
