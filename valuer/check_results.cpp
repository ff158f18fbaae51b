#include "check_results.h"

#include <exception>
#include <optional>

#include "decimal.h"

namespace dak::valuer {
namespace {

constexpr char invalidCountMessage[] = "invalid amount of tests\n";
constexpr char unreadableVerdictMessage[] = "can`t read check result\n";
constexpr char notReadMessage[] = "! ejudge check result wasn`t read";

// Reads one decimal integer as "%d" does (white space skipped, an optional sign, digits),
// or nothing when the stream holds no number there. A number outside the 32-bit range
// gives nothing as well: wrapped into range, a failed status could read as a pass.
std::optional<std::int32_t> readInt32(std::FILE* in) {
  int c = std::getc(in);
  while (c != EOF && isCSpace(static_cast<char>(c))) {
    c = std::getc(in);
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(in);
  }
  if (c == EOF || !isDecimalDigit(static_cast<char>(c))) {
    return std::nullopt;
  }
  DecimalNumber number(negative);
  while (c != EOF && isDecimalDigit(static_cast<char>(c))) {
    number.addDigit(static_cast<char>(c));
    c = std::getc(in);
  }
  if (c != EOF) {
    std::ungetc(c, in);
  }
  if (!number.fitsInt32()) {
    return std::nullopt;
  }
  return number.clamped();
}

// Reads one verdict's three integers and answers whether the test passed; nothing when
// fewer than three could be read.
std::optional<bool> readVerdict(std::FILE* in) {
  const std::optional<std::int32_t> status = readInt32(in);
  if (!status || !readInt32(in) || !readInt32(in)) {
    return std::nullopt;
  }
  return *status == 0;
}

}  // namespace

CheckResults::CheckResults(std::FILE* in) {
  try {
    const std::optional<std::int32_t> count = readInt32(in);
    if (!count || *count < 1) {
      std::fputs(invalidCountMessage, stderr);
      throw std::exception();
    }
    testCount = *count;
    // The bits grow with the verdicts actually read, so a count far above them costs no
    // memory before the missing verdict ends the read.
    for (std::int32_t i = 0; i < testCount; ++i) {
      const std::optional<bool> testPassed = readVerdict(in);
      if (!testPassed) {
        std::fputs(unreadableVerdictMessage, stderr);
        throw std::exception();
      }
      passed.push_back(*testPassed);
    }
  } catch (const std::exception&) {
    // Also lack of memory for the bits: no verdict read so far may count.
    testCount = 0;
    passed = std::vector<bool>();
    std::fputs(notReadMessage, stderr);
  }
}

}  // namespace dak::valuer
