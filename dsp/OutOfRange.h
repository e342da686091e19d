#pragma once

#include <stdexcept>

namespace Ombra {
/// The check of a filter's setter: throws `std::out_of_range` with
/// `message` unless the new value is `valid`.
inline void throw_out_of_range_unless(bool valid, const char* message) {
  if (!valid) {
    throw std::out_of_range(message);
  }
}
}  // namespace Ombra
