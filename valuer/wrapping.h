// 32-bit two's-complement arithmetic for points and sums: a result outside the signed
// range wraps around instead of overflowing.
#pragma once

#include <cstdint>

namespace dak::valuer {

inline std::int32_t wrappingAdd(std::int32_t x, std::int32_t y) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
}

}  // namespace dak::valuer
