/*
 * Reads a test's text strictly from left to right and stops at the first departure from the layout
 * or the limits. checkTest asks a Reader for numbers and separators in the order the layout
 * demands; these move a shared position and line count. A failure throws Invalid, which checkTest
 * turns into the problem text, so callers get a result rather than an exception for a bad test.
 */
#include "validate.h"

#include <cstdint>
#include <stdexcept>

#include "problem_limits.h"

namespace dak::jury {
namespace {

// A type of its own, so that checkTest catches faults in the test and lets other exceptions pass.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string shown(char c) {
  if (c == '\n') return "a line break";
  if (c == ' ') return "a space";
  if (c == '\t') return "a tab";
  if (c == '\r') return "a carriage return";
  if (c >= 33 && c <= 126) return std::string("'") + c + "'";
  // The cast keeps bytes above 127 from showing as negative where char is signed: 0xFF gives 255.
  return "the byte " + std::to_string(static_cast<unsigned char>(c));
}

// Keeps a reference to the text, which must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  int line() const { return line_; }
  bool atEnd() const { return pos_ == text_.size(); }

  // A number in plain decimal, checked against low..high. It has no sign: a minus, like
  // a plus, is where a digit should be, whatever the number after it.
  std::int64_t number(const char* name, std::int64_t low, std::int64_t high) {
    const std::size_t start = pos_;
    while (!atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    const std::size_t digits = pos_ - start;
    const std::string token = text_.substr(start, digits);
    if (digits == 0) {
      fail(std::string("expected the number ") + name + ", found " + found(start));
    }
    // A lone 0 passes; 007 does not.
    if (digits > 1 && text_[start] == '0') {
      fail(std::string(name) + " = " + token + " has a leading zero");
    }
    // Must come before stoll, which throws its own exception on overflow. Eleven digits fit in 64
    // bits, and the message is true as long as no limit has more than 11 digits.
    if (digits > 11) {
      fail(std::string(name) + " = " + token + " is outside " + range(low, high));
    }
    const std::int64_t value = std::stoll(token);
    if (value < low || value > high) {
      fail(std::string(name) + " = " + token + " is outside " + range(low, high));
    }
    return value;
  }

  void separator(char expected, const char* where) {
    if (atEnd() || text_[pos_] != expected) {
      fail(std::string("expected ") + shown(expected) + " " + where + ", found " + found(pos_));
    }
    ++pos_;
    // The line advances after the match, so a missing line break is reported on the line it should
    // have ended.
    if (expected == '\n') ++line_;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw Invalid(std::to_string(line_) + ": " + what);
  }

 private:
  std::string found(std::size_t at) const {
    return at >= text_.size() ? "the end of the file" : shown(text_[at]);
  }
  static std::string range(std::int64_t low, std::int64_t high) {
    return std::to_string(low) + ".." + std::to_string(high);
  }

  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

// The first value replaces both zeros; after 5 and then 3 the span is 3 to 5.
void Span::add(std::int64_t value) {
  smallest = seen && smallest < value ? smallest : value;
  largest = seen && largest > value ? largest : value;
  seen = true;
}

void Span::add(const Span& other) {
  // Without this, the zeros of an empty span would be merged as values.
  if (!other.seen) return;
  add(other.smallest);
  add(other.largest);
}

CheckedTest checkTest(const std::string& text, const ExtraLimits& extra) {
  CheckedTest checked;
  NumberSpans spans;
  auto seen = [&spans](Number number, std::int64_t value) {
    spans[static_cast<std::size_t>(number)].add(value);
  };
  try {
    Reader in(text);
    // The group's maximum replaces the problem's here, as minGain does for b below, so the caller
    // must pass the problem's own limit when there is no tighter one.
    const std::int64_t items = in.number("N", itemsRange.low, extra.maxItems);
    seen(Number::N, items);
    in.separator(' ', "after N");
    seen(Number::C, in.number("C", budgetRange.low, budgetRange.high));
    in.separator(' ', "after C");
    seen(Number::K, in.number("K", targetRange.low, targetRange.high));
    in.separator('\n', "after K");
    for (std::int64_t i = 0; i < items; ++i) {
      seen(Number::a, in.number("a", startRange.low, startRange.high));
      in.separator(' ', "after a");
      seen(Number::b, in.number("b", extra.minGain, gainRange.high));
      in.separator('\n', "after b");
    }
    if (!in.atEnd()) {
      in.fail("expected the end of the file after the last item");
    }
  } catch (const Invalid& invalid) {
    checked.problem = invalid.what();
    // Returns before the spans are copied, so an invalid test shows nothing seen, even for numbers
    // read before the fault.
    return checked;
  }
  checked.spans = spans;
  return checked;
}

std::string validateTest(const std::string& text, const ExtraLimits& extra) {
  return checkTest(text, extra).problem;
}

}  // namespace dak::jury
