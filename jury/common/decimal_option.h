// Numbers on the jury's command lines: the whole argument in plain decimal digits, within
// the range the option allows; anything else is refused rather than read in part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dak::jury {

std::optional<std::uint64_t> decimalOption(const std::string& text, std::uint64_t low,
                                           std::uint64_t high);

// The value of `option` as such a number; anything else ends the tool with one line,
// "TOOL: OPTION needs a whole number from LOW to HIGH, not TEXT", and exit status 2.
std::uint64_t decimalOptionOrExit(const char* tool, const std::string& option,
                                  const std::string& text, std::uint64_t low, std::uint64_t high);

}  // namespace dak::jury
