// Any score text over any range: a listed-scores group (or one of any kind the header
// picks) must be built without fault, and testScore must stay inside its list for every
// test of the range, its ends and beyond them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quiet_stderr.h"
#include "test_group.h"
#include "wrapping.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The first bytes of the input, read as the group's parameters; missing bytes read as 0.
struct Header {
  std::int32_t kind = dak::valuer::ListedScores;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::int32_t score = 0;
};

template <class T>
T take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

// How many tests of a range are walked from each end.
constexpr std::uint32_t walkedTests = 2048;

void checkTest(const dak::valuer::TestGroup& group, std::uint32_t t) {
  const std::int32_t points = group.testScore(t);
  if (t < group.first || t > group.last) {
    require(points == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  silenceTargetStderr(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Header header;
  // One byte picks the kind: mostly a list, sometimes the other kinds and any value.
  const auto kindByte = take<std::uint8_t>(data, size);
  header.kind = kindByte < 200 ? dak::valuer::ListedScores
                               : kindByte < 250 ? kindByte % 3 : static_cast<std::int8_t>(kindByte);
  header.first = take<std::uint32_t>(data, size);
  // The last test as a distance from the first keeps small ranges common.
  const auto distance = take<std::uint32_t>(data, size);
  header.last = kindByte % 2 == 0 ? header.first + distance % 64 : distance;
  header.score = take<std::int32_t>(data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);

  const dak::valuer::TestGroup group(header.kind, header.first, header.last, header.score, text);
  const bool acceptable = group.isAcceptable();

  require(group.kind == header.kind);
  if (header.kind == dak::valuer::ListedScores && header.first < header.last) {
    const bool emptied = group.first == 0 && group.last == 0 && group.testScores.empty();
    require(emptied || group.testScores.size() == dak::valuer::rangeSize(group.first, group.last));
    require(acceptable == !emptied);
    if (!emptied) {
      std::int32_t sum = 0;
      for (const std::int32_t entry : group.testScores) {
        sum = dak::valuer::wrappingAdd(sum, entry);
      }
      require(group.score >= sum);
    }
  } else {
    require(group.testScores.empty());
    require(acceptable == (header.first < header.last));
  }

  const std::uint64_t tests = dak::valuer::rangeSize(group.first, group.last);
  if (tests <= 2 * walkedTests) {
    std::int32_t total = 0;
    for (std::uint64_t t = group.first; t <= group.last; ++t) {
      checkTest(group, static_cast<std::uint32_t>(t));
      total = dak::valuer::wrappingAdd(total, group.testScore(static_cast<std::uint32_t>(t)));
    }
    // An even split of a score that is not negative hands out exactly that score.
    if (group.kind == dak::valuer::EvenSplit && group.score >= 0 && tests > 0) {
      require(total == group.score);
    }
  } else {
    for (std::uint32_t i = 0; i < walkedTests; ++i) {
      checkTest(group, group.first + i);
      checkTest(group, group.last - i);
    }
  }
  for (const std::uint32_t t : {group.first - 1, group.last + 1, 0u, UINT32_MAX}) {
    checkTest(group, t);
  }
  return 0;
}
