#pragma once

#include <cstdint>

namespace tamblor {

// 8-bit channels with alpha; A = 255 is opaque.
struct Color {
  int A = 255, R = 0, G = 0, B = 0;

  // The raster layer's pixel format: A·2^24 + R·2^16 + G·2^8 + B.
  constexpr std::uint32_t Packed() const {
    return (std::uint32_t(A & 0xFF) << 24) | (std::uint32_t(R & 0xFF) << 16) | (std::uint32_t(G & 0xFF) << 8) |
           std::uint32_t(B & 0xFF);
  }

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace tamblor
