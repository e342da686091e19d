#include "dsp/PowerFilter.h"

#include <cstddef>

#include "dsp/OutOfRange.h"

namespace Ombra {
PowerFilter::PowerFilter(std::int32_t channels) : TypedBaseFilter<double>(channels, channels) { output_history = 1; }

PowerFilter::~PowerFilter() = default;

void PowerFilter::set_memory_factor(double factor) {
  throw_out_of_range_unless(factor >= 0 && factor < 1,
                            "Memory factor must be a positive value less than 1 (so that it doesn't diverge)");
  memory_factor = factor;
}

void PowerFilter::compute(std::int64_t size) {
  const double memory = memory_factor;
  // A native-width index: on a 32-bit target a 64-bit one takes two of the
  // few registers, and the recursion's state goes through memory.
  const auto frames = static_cast<std::ptrdiff_t>(size);
  const double input_weight = 1 - memory;
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    const double* input = input_buffers[channel];
    double* output = output_buffers[channel];
    double previous = output[-1];
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
      previous = step(previous, input[i], input_weight, memory);
      output[i] = previous;
    }
  }
}
}  // namespace Ombra
