// dak_contestant: the problem solved the way a contestant writes it, the benchmark's peer
// for the package's solutions. It reads with scanf("%d"), costs each item by the same
// rule, sorts the costs with std::sort and counts greedily. It checks nothing but the
// header: the tests it is timed on are within the limits, where every number fits an int.
#include <algorithm>
#include <cstdio>
#include <vector>

int main() {
  if (!std::freopen("dak.in", "r", stdin) || !std::freopen("dak.out", "w", stdout)) {
    return 1;
  }
  int n = 0, c = 0, k = 0;
  if (std::scanf("%d %d %d", &n, &c, &k) != 3 || n < 1) {
    return 1;
  }
  std::vector<int> cost(static_cast<std::size_t>(n));
  for (int& item : cost) {
    int a = 0, b = 0;
    std::scanf("%d %d", &a, &b);
    item = a >= k ? 0 : b == 0 ? c + 1 : (k - a + b - 1) / b;
  }
  std::sort(cost.begin(), cost.end());
  std::size_t answer = 0;
  while (answer < cost.size() && cost[answer] <= c) {
    c -= cost[answer];
    ++answer;
  }
  std::printf("%zu\n", answer);
  return 0;
}
