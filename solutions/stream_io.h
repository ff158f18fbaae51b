// Stream helpers shared by the solution programs: binding a named file to a standard
// stream, and reading one decimal integer the way "%d" does, but without the undefined
// behaviour of "%d" on a number beyond the 32-bit range.
#pragma once

#include <climits>
#include <cstdio>

inline int clampToInt(long long wide) {
  return wide < INT_MIN ? INT_MIN : wide > INT_MAX ? INT_MAX : static_cast<int>(wide);
}

// Reopens `stream` on `name`. A file that cannot be opened leaves the stream on the null
// device instead of closed, so a missing input reads as an empty one and later reads and
// writes stay defined.
inline void bindStream(const char* name, const char* mode, std::FILE* stream) {
  if (std::freopen(name, mode, stream) == nullptr) {
    (void)std::freopen("/dev/null", mode, stream);
  }
}

// The reads of a header and of an item: like one "%d%d%d" or "%d%d" read (white space
// skipped, an optional sign, decimal digits), but through 64-bit conversions, so a number
// beyond the 32-bit signed range is clamped to INT_MIN or INT_MAX, outside every limit of
// the problem, instead of wrapping into range (glibc's conversion saturates beyond the
// 64-bit range too). Each returns how many values it read; the values from the first one
// that could not be read stay unchanged.
inline int readInts(int& first, int& second, int& third) {
  long long wide[3] = {0, 0, 0};
  const int read = std::scanf("%lld%lld%lld", &wide[0], &wide[1], &wide[2]);
  if (read >= 1) first = clampToInt(wide[0]);
  if (read >= 2) second = clampToInt(wide[1]);
  if (read >= 3) third = clampToInt(wide[2]);
  return read < 0 ? 0 : read;
}

inline int readInts(int& first, int& second) {
  long long wide[2] = {0, 0};
  const int read = std::scanf("%lld%lld", &wide[0], &wide[1]);
  if (read >= 1) first = clampToInt(wide[0]);
  if (read >= 2) second = clampToInt(wide[1]);
  return read < 0 ? 0 : read;
}
