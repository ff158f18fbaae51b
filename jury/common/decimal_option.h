// Numbers on the jury's command lines: the whole argument in plain decimal digits, within
// the range the option allows; anything else is refused rather than read in part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dak::jury {

std::optional<std::uint64_t> decimalOption(const std::string& text, std::uint64_t low,
                                           std::uint64_t high);

}  // namespace dak::jury
