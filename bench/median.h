// The median of a benchmark's repeated measures, which a passing load on the machine
// moves less than it moves their mean.
#pragma once

#include <algorithm>
#include <vector>

namespace dak::bench {

// The middle value, or the mean of the two middle ones; 0 for no values.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace dak::bench
