#pragma once

#include <cstdint>

namespace tamblor {

// Host kind codes: -1 before the host is known, 0 for a host not recognised.
inline constexpr std::int32_t kHostUnknown = -1;
inline constexpr std::int32_t kHostNotRecognised = 0;

// Reduces a host application's name to its host kind code: the first known
// name (in a fixed order) found anywhere in the name, ignoring the case of
// the letters A to Z.
std::int32_t IdentifyHost(const char* name);

}  // namespace tamblor
