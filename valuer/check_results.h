// The verdicts of one judged submission as the contest system hands them to the valuer:
// a count of tests, then three integers per test, the first of which is 0 when it passed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace dak::valuer {

class CheckResults {
 public:
  // Reads the count and the verdicts from `in`. Malformed input leaves the failed state
  // (testCount 0, no bits), so that no test counts as passed, and the messages on standard
  // error tell of it; nothing is thrown. Nothing after the last announced verdict is read.
  explicit CheckResults(std::FILE* in);

  std::int32_t testCount = 0;
  std::vector<bool> passed;  // bit i: test i + 1 passed
};

}  // namespace dak::valuer
