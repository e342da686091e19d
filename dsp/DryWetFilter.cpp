/*
 * Blends two inputs per channel with weights that sum to 1, read once at the start of a block.
 */
#include "dsp/DryWetFilter.h"

#include "dsp/OutOfRange.h"

namespace Ombra {
DryWetFilter::DryWetFilter(std::int32_t channels) : TypedBaseFilter<double>(2 * channels, channels) {}

DryWetFilter::~DryWetFilter() = default;

void DryWetFilter::set_dry_wet_factor(double factor) {
  // A NaN factor fails both comparisons, so it is rejected like any value outside the range.
  throw_out_of_range_unless(factor >= 0 && factor <= 1, "Dry/wet must be a value between 0 and 1");
  dry_wet = factor;
}

void DryWetFilter::compute(std::int64_t size) {
  const double wet_weight = dry_wet;
  // A factor of 0.25 with wet 1.0 and dry 0.2 gives 0.25 + 0.15 = 0.4.
  const double dry_weight = 1 - wet_weight;
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    const double* __restrict wet = input_buffers[2 * channel];
    const double* __restrict dry = input_buffers[2 * channel + 1];
    double* __restrict output = output_buffers[channel];
    for (std::int64_t i = 0; i < size; ++i) {
      output[i] = wet[i] * wet_weight + dry[i] * dry_weight;
    }
  }
}
}  // namespace Ombra
