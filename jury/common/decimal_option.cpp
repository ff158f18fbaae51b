/*
 * Parses a whole argument as an unsigned decimal number within inclusive bounds, with a variant
 * that ends the process when the text is refused.
 */
#include "decimal_option.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace dak::jury {

std::optional<std::uint64_t> decimalOption(const std::string& text, std::uint64_t low,
                                           std::uint64_t high) {
  // Only digits: no sign, no white space, nothing after.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // from_chars reports a number too big for 64 bits through error, so 18446744073709551616 is
  // refused rather than wrapped to 0.
  if (error != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

std::uint64_t decimalOptionOrExit(const char* tool, const std::string& option,
                                  const std::string& text, std::uint64_t low, std::uint64_t high) {
  const auto value = decimalOption(text, low, high);
  // Asks whether a number is present, not whether it is nonzero, so an accepted 0 is returned.
  if (!value) {
    std::fprintf(stderr, "%s: %s needs a whole number from %llu to %llu, not %s\n", tool,
                 option.c_str(), static_cast<unsigned long long>(low),
                 static_cast<unsigned long long>(high), text.c_str());
    std::exit(2);
  }
  return *value;
}

}  // namespace dak::jury
