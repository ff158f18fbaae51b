/*
 * Scans a file as white space, an optional minus, leading zeros, significant digits and what
 * follows, with one byte of lookahead in c_ and bounded prefixes kept for messages. The first
 * nextDigit() starts the scan and finish() drains the digits left, so a caller may stop comparing
 * at any point.
 */
#include "single_integer.h"

namespace dak::jury {
namespace {

// Integers and tokens longer than this are shown by their start.
constexpr std::size_t shownLength = 40;
constexpr std::size_t shownStart = 20;

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void SingleIntegerReader::take() {
  if (tokenStart_.size() < shownLength) tokenStart_.push_back(static_cast<char>(c_));
  ++tokenLength_;
  c_ = std::getc(in_);
}

void SingleIntegerReader::start() {
  if (started_) return;
  started_ = true;
  c_ = std::getc(in_);
  while (isSpace(c_)) c_ = std::getc(in_);
  anyToken_ = c_ != EOF;
  if (c_ == '-') {
    negative_ = true;
    take();
  }
  // Zeros go into the token but not into the digit count: 007 yields only 7, and 000 yields no
  // digit yet is still an integer through anyDigit_.
  while (c_ == '0') {
    anyDigit_ = true;
    take();
  }
}

char SingleIntegerReader::nextDigit() {
  start();
  // The latch matters after finish(), when c_ may already be the first digit of a second token.
  if (digitsEnded_ || !isDigit(c_)) {
    digitsEnded_ = true;
    return '\0';
  }
  const char digit = static_cast<char>(c_);
  anyDigit_ = true;
  if (firstDigits_.size() < shownLength) firstDigits_.push_back(digit);
  ++digitCount_;
  take();
  return digit;
}

Content SingleIntegerReader::finish() {
  while (nextDigit() != '\0') {
  }
  bool integer = anyDigit_;
  // Bytes glued to the digits, as in 12a, spoil the integer; a lone minus fails because anyDigit_
  // stayed false.
  while (c_ != EOF && !isSpace(c_)) {
    integer = false;
    take();
  }
  while (isSpace(c_)) c_ = std::getc(in_);
  // Tested first, because getc returns EOF on a read error too.
  if (std::ferror(in_)) return Content::Unreadable;
  if (!anyToken_) return Content::NoToken;
  if (c_ != EOF) return Content::MoreThanOneToken;
  return integer ? Content::Integer : Content::NotAnInteger;
}

std::string SingleIntegerReader::shownValue() const {
  if (digitCount_ == 0) return "0";
  const std::string sign = negative() ? "-" : "";
  if (digitCount_ <= shownLength) return sign + firstDigits_;
  return sign + firstDigits_.substr(0, shownStart) + "... (" + std::to_string(digitCount_) +
         " digits)";
}

std::string SingleIntegerReader::shownToken() const {
  const bool whole = tokenLength_ <= shownLength;
  std::string shown;
  for (const char byte : whole ? tokenStart_ : tokenStart_.substr(0, shownStart)) {
    const auto code = static_cast<unsigned char>(byte);
    if (code > 32 && code < 127) {
      shown.push_back(byte);
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      shown += {'\\', 'x', hex[code >> 4], hex[code & 15]};
    }
  }
  if (!whole) shown += "... (" + std::to_string(tokenLength_) + " bytes)";
  return shown;
}

}  // namespace dak::jury
