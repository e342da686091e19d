/*
 * Follows the power of two inputs in one pass and writes the larger to a single output. The two
 * running powers stay in members between blocks, so each block continues where the last one ended
 * until setup() clears them.
 */
#include "dsp/LinkedPowerFilter.h"

#include <cstddef>

#include "dsp/OutOfRange.h"
#include "dsp/PowerFilter.h"

namespace Ombra {
LinkedPowerFilter::LinkedPowerFilter() : TypedBaseFilter<double>(2, 1) {}

LinkedPowerFilter::~LinkedPowerFilter() = default;

void LinkedPowerFilter::set_memory_factor(double factor) {
  // NaN fails both comparisons and throws as well; the earlier factor then stays.
  throw_out_of_range_unless(factor >= 0 && factor < 1,
                            "Memory factor must be a positive value less than 1 (so that it doesn't diverge)");
  memory_factor = factor;
}

void LinkedPowerFilter::setup() {
  TypedBaseFilter<double>::setup();
  left_power = 0.0;
  right_power = 0.0;
}

void LinkedPowerFilter::compute(std::int64_t size) {
  const double memory = memory_factor;
  const double input_weight = 1 - memory;
  const auto frames = static_cast<std::ptrdiff_t>(size);
  const double* left = input_buffers[0];
  const double* right = input_buffers[1];
  double* output = output_buffers[0];
  // The states run in locals, since a write through output could alias the double members and
  // force a reload for each sample.
  double left_state = left_power;
  double right_state = right_power;
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    left_state = PowerFilter::step(left_state, left[i], input_weight, memory);
    right_state = PowerFilter::step(right_state, right[i], input_weight, memory);
    // A power is never NaN (the step settles it), so the comparison orders
    // every pair; equal powers give the left one, the same value.
    output[i] = right_state > left_state ? right_state : left_state;
  }
  left_power = left_state;
  right_power = right_state;
}
}  // namespace Ombra
