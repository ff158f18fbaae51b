#include "decimal_option.h"

#include <charconv>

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
  if (error != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace dak::jury
