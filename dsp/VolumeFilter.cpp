/*
 * Multiplies each channel by one stored linear factor, copying input buffers to output buffers.
 */
#include "dsp/VolumeFilter.h"

#include <cmath>

namespace Ombra {
VolumeFilter::VolumeFilter(std::int32_t channels) : TypedBaseFilter<double>(channels, channels) {}

VolumeFilter::~VolumeFilter() = default;

// 0 dB gives 1, 20 dB gives 10 and -20 dB gives 0.1; negative infinity gives 0, which is silence.
void VolumeFilter::set_volume_decibels(double decibels) { volume = std::pow(10.0, decibels / 20); }

void VolumeFilter::compute(std::int64_t size) {
  const double factor = volume;
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    const double* __restrict input = input_buffers[channel];
    double* __restrict output = output_buffers[channel];
    for (std::int64_t i = 0; i < size; ++i) {
      output[i] = input[i] * factor;
    }
  }
}
}  // namespace Ombra
