/*
 * Converts between zero-terminated UTF-16 buffers and byte strings. Reading joins each surrogate
 * pair into one code point before append_utf8 encodes it, and unpaired halves become U+FFFD.
 * Writing handles each byte alone, so only ASCII survives it.
 */
#include "tools/render/Utf16Text.h"

#include <cstdint>

namespace tamblor::render {
namespace {

// Picks one to four bytes by the size of the code: 0x20AC takes the three-byte branch and becomes
// E2 82 AC.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string utf16_to_utf8(const char16_t* text, std::size_t capacity) {
  std::string out;
  for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
    const std::uint32_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00));
      // Skips the low half, which would otherwise be read again as an unpaired one.
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

void ascii_to_utf16(const std::string& text, char16_t* destination, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t written = 0;
  // One unit is kept back for the zero: capacity 4 takes abc from abcd.
  for (std::size_t i = 0; i < text.size() && written + 1 < capacity; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    destination[written++] = byte < 0x80 ? static_cast<char16_t>(byte) : static_cast<char16_t>(kReplacement);
  }
  destination[written] = 0;
}

}  // namespace tamblor::render
