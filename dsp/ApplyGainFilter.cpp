/*
 * Forms a stateless product per channel: nothing carries over from one block to the next.
 */
#include "dsp/ApplyGainFilter.h"

namespace Ombra {
ApplyGainFilter::ApplyGainFilter(std::int32_t channels) : TypedBaseFilter<double>(2 * channels, channels) {
  output_history = 1;
}

ApplyGainFilter::~ApplyGainFilter() = default;

void ApplyGainFilter::compute(std::int64_t size) {
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    // With two channels, channel 1 takes its gain from input 2 and its signal from input 3.
    const double* __restrict gain = input_buffers[2 * channel];
    const double* __restrict signal = input_buffers[2 * channel + 1];
    double* __restrict output = output_buffers[channel];
    for (std::int64_t i = 0; i < size; ++i) {
      output[i] = signal[i] * gain[i];
    }
  }
}
}  // namespace Ombra
