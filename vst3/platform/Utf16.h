// Conversions between the framework's 8-bit texts and the platform's UTF-16
// strings: widening turns each byte into one unit, narrowing keeps the low
// byte of each unit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vst3/abi/Platform.h"

namespace vst3 {

// Writes at most capacity - 1 units and a terminator, zero-filling the rest.
void widenInto(char16* destination, std::size_t capacity, std::string_view text) noexcept;

// Reads up to the terminator or maxUnits units, whichever comes first.
std::string narrowLowBytes(const char16* text, std::size_t maxUnits);

// Copies at most capacity - 1 bytes and a terminator, zero-filling the rest.
void copyInto(char* destination, std::size_t capacity, std::string_view text) noexcept;

template <std::size_t N>
void widenInto(char16 (&destination)[N], std::string_view text) noexcept {
  widenInto(destination, N, text);
}

template <std::size_t N>
void copyInto(char (&destination)[N], std::string_view text) noexcept {
  copyInto(destination, N, text);
}

}  // namespace vst3
