// The one integer a checked file must hold, read a byte at a time in constant memory: an
// optional minus sign, then decimal digits of any number (leading zeros allowed), with
// white space of any length around it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace dak::jury {

// What a file holds where its one integer should be.
enum class Content { Integer, NoToken, MoreThanOneToken, NotAnInteger, Unreadable };

class SingleIntegerReader {
 public:
  explicit SingleIntegerReader(std::FILE* in) : in_(in) {}

  // The integer's significant digits one at a time (after its sign and leading zeros),
  // then '\0' once they end, so that two files can be compared digit by digit.
  char nextDigit();

  // Reads the rest of the file and tells what it held.
  Content finish();

  // After finish: a nonzero integer with a minus sign ("-0" is 0).
  bool negative() const { return negative_ && digitCount_ > 0; }
  // The integer as the messages show it: "-12", "0", or for a long one its first digits
  // and how many there are.
  std::string shownValue() const;
  // The token as written, only its start when it is long, and any byte outside printable
  // ASCII as \xNN, so that a message stays one readable line.
  std::string shownToken() const;

 private:
  void start();
  void take();  // keeps the current byte in the token's text and reads the next

  std::FILE* in_;
  int c_ = EOF;  // the byte under the reader
  bool started_ = false;
  bool digitsEnded_ = false;
  bool anyToken_ = false;
  bool anyDigit_ = false;  // leading zeros count
  bool negative_ = false;
  std::uint64_t digitCount_ = 0;  // significant digits
  std::string firstDigits_;       // the first of them
  std::uint64_t tokenLength_ = 0;
  std::string tokenStart_;
};

}  // namespace dak::jury
