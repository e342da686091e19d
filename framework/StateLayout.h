#pragma once

#include <cstdint>

namespace tamblor {

// The stored state of an effect: every parameter's plain value as a double,
// in index order, then the bypass flag as a 32-bit integer (no header).
inline constexpr std::int32_t kStateValueSize = 8;
inline constexpr std::int32_t kStateFlagSize = 4;

constexpr std::int32_t StateSize(std::int32_t parameterCount) {
  return parameterCount * kStateValueSize + kStateFlagSize;
}

}  // namespace tamblor
