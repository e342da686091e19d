#pragma once

#include <cstddef>
#include <vector>

namespace tamblor {

// A tone whose level steps through loud, quiet and near-silent stretches, so
// the expander works above, at and far below its threshold. Every sample is
// a float widened to double: 32-bit and 64-bit runs see the same input.
std::vector<double> SteppedTone(std::size_t frames, double sampleRate);

// The same value in every sample.
std::vector<double> Constant(std::size_t frames, double value);

}  // namespace tamblor
