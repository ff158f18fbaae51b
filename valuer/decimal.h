// Decimal integers as the C library reads them: white space skipped, an optional sign,
// then digits. Shared by the score-list tokens and the verdict reader.
#pragma once

#include <cstdint>
#include <limits>

namespace dak::valuer {

// The white space that "%d" and atoi skip before a number (the C locale's).
constexpr bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of one number folded into its value. The magnitude stops growing just past
// the 32-bit range, so a number of any length is read without overflow and is still
// known to lie outside the range.
class DecimalNumber {
 public:
  explicit DecimalNumber(bool negative) : negative_(negative) {}

  void addDigit(char digit) {
    magnitude_ = magnitude_ * 10 + (digit - '0');
    if (magnitude_ > beyondRange) {
      magnitude_ = beyondRange;
    }
  }

  bool fitsInt32() const { return magnitude_ <= (negative_ ? lowestMagnitude : highest); }

  // The value, or the nearest end of the 32-bit range when it lies outside.
  std::int32_t clamped() const {
    if (negative_) {
      return magnitude_ >= lowestMagnitude ? std::numeric_limits<std::int32_t>::min()
                                           : static_cast<std::int32_t>(-magnitude_);
    }
    return magnitude_ >= highest ? std::numeric_limits<std::int32_t>::max()
                                 : static_cast<std::int32_t>(magnitude_);
  }

 private:
  static constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  static constexpr std::int64_t lowestMagnitude = highest + 1;
  static constexpr std::int64_t beyondRange = lowestMagnitude + 1;

  bool negative_;
  std::int64_t magnitude_ = 0;
};

}  // namespace dak::valuer
