// NaN and infinite samples, which no audio file should hold.
#pragma once

#include <cstdint>
#include <span>

namespace tamblor::render {

// Puts 0 in place of every sample that is not finite; returns how many there were.
std::int64_t zero_non_finite(std::span<double> samples);

}  // namespace tamblor::render
