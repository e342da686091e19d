/*
 * Converts and copies bounded text without allocating, except for narrowing, which returns a new
 * string. Both writers truncate silently.
 */
#include "vst3/platform/Utf16.h"

#include <algorithm>

namespace vst3 {

void widenInto(char16* destination, std::size_t capacity, std::string_view text) noexcept {
  // A zero capacity must leave here, since capacity - 1 would wrap around.
  if (destination == nullptr || capacity == 0) return;
  const std::size_t length = std::min(text.size(), capacity - 1);
  // The unsigned cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < length; ++i) destination[i] = static_cast<unsigned char>(text[i]);
  std::fill(destination + length, destination + capacity, u'\0');
}

std::string narrowLowBytes(const char16* text, std::size_t maxUnits) {
  std::string result;
  if (text == nullptr) return result;
  // The limit is tested before the unit is read.
  for (std::size_t i = 0; i < maxUnits && text[i] != u'\0'; ++i) result.push_back(static_cast<char>(text[i] & 0xFF));
  return result;
}

void copyInto(char* destination, std::size_t capacity, std::string_view text) noexcept {
  if (destination == nullptr || capacity == 0) return;
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), length, destination);
  // This fill also writes the terminator.
  std::fill(destination + length, destination + capacity, '\0');
}

}  // namespace vst3
