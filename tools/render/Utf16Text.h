// The UTF-16 texts of the VST 3 interface, to and from UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace tamblor::render {

// Reads up to `capacity` units or the first zero.
std::string utf16_to_utf8(const char16_t* text, std::size_t capacity);

// Writes a zero-terminated copy of an ASCII text, cut to `capacity` units
// including the zero; other bytes become the replacement character.
void ascii_to_utf16(const std::string& text, char16_t* destination, std::size_t capacity);

}  // namespace tamblor::render
