// Any bytes as the valuer's standard input, through the same classes the valuer uses:
// the reader must end in one of its two states and the total must be one the problem's
// table can give.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "check_results.h"
#include "problem_test_set.h"
#include "quiet_stderr.h"
#include "test_set.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool isProblemTotal(std::int32_t total) {
  return total >= 0 && total <= dak::valuer::problemTotalScore && total % 20 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  silenceTargetStderr(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const dak::valuer::TestSet tests = dak::valuer::makeProblemTestSet();
  std::vector<char> input(data, data + size);
  input.push_back('\0');  // never an empty buffer, whatever the size
  std::FILE* in = fmemopen(input.data(), size, "r");
  require(in != nullptr);
  const dak::valuer::CheckResults results(in);
  std::fclose(in);

  if (results.testCount == 0) {
    require(results.passed.empty());
  } else {
    require(results.testCount >= 1);
    require(results.passed.size() == static_cast<std::size_t>(results.testCount));
  }
  require(isProblemTotal(tests.totalScore(results)));
  return 0;
}
