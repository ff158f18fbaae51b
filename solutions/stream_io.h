// Stream helpers shared by the solution programs: binding a named file to a standard
// stream, and reading one decimal integer the way "%d" does, but without the undefined
// behaviour of "%d" on a number beyond the 32-bit range.
#pragma once

#include <climits>
#include <cstdio>

// Reopens `stream` on `name`. A file that cannot be opened leaves the stream on the null
// device instead of closed, so a missing input reads as an empty one and later reads and
// writes stay defined.
inline void bindStream(const char* name, const char* mode, std::FILE* stream) {
  if (std::freopen(name, mode, stream) == nullptr) {
    (void)std::freopen("/dev/null", mode, stream);
  }
}

// Reads one integer as "%d" would: white space skipped, an optional sign, then decimal
// digits. On success stores the value and returns true; a number beyond the 32-bit signed
// range is clamped to INT_MIN or INT_MAX, which lies outside every limit of the problem.
// When no digit follows, `value` is left unchanged and the result is false.
inline bool readInt(int& value) {
  int c = std::getchar();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
    c = std::getchar();
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = std::getchar();
  }
  if (c < '0' || c > '9') {
    if (c != EOF) {
      (void)std::ungetc(c, stdin);
    }
    return false;
  }
  // Saturates just past the 32-bit range, so no digit count can overflow the accumulator.
  const long long cap = 1LL + INT_MAX;
  long long magnitude = 0;
  while (c >= '0' && c <= '9') {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > cap) {
      magnitude = cap;
    }
    c = std::getchar();
  }
  if (c != EOF) {
    (void)std::ungetc(c, stdin);
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  value = signedValue > INT_MAX ? INT_MAX : static_cast<int>(signedValue);
  return true;
}
