#include "dsp/AttackReleaseFilter.h"

#include <cstddef>

#include "dsp/OutOfRange.h"
#include "dsp/SettleState.h"

namespace Ombra {
AttackReleaseFilter::AttackReleaseFilter(std::int32_t channels) : TypedBaseFilter<double>(channels, channels) {
  output_history = 1;
}

AttackReleaseFilter::~AttackReleaseFilter() = default;

void AttackReleaseFilter::set_attack_factor(double factor) {
  throw_out_of_range_unless(factor >= 0, "Attack factor must be positive value");
  throw_out_of_range_unless(factor <= 1, "Attack factor must be less than 1");
  attack_factor = factor;
}

void AttackReleaseFilter::set_release_factor(double factor) {
  throw_out_of_range_unless(factor >= 0, "Release factor must be positive value");
  throw_out_of_range_unless(factor <= 1, "Release factor must be less than 1");
  release_factor = factor;
}

void AttackReleaseFilter::compute(std::int64_t size) {
  const double attack = attack_factor;
  const double release = release_factor;
  // A native-width index: on a 32-bit target a 64-bit one takes two of the
  // few registers, and the recursion's state goes through memory.
  const auto frames = static_cast<std::ptrdiff_t>(size);
  const double attack_input_weight = 1 - attack;
  const double release_input_weight = 1 - release;
  for (std::size_t channel = 0; channel < output_buffers.size(); ++channel) {
    const double* input = input_buffers[channel];
    double* output = output_buffers[channel];
    double previous = output[-1];
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
      // Both candidates are formed before the comparison picks one, which
      // keeps the comparison off the recursion's critical path.
      const double attacked = attack_input_weight * input[i] + attack * previous;
      const double released = release_input_weight * input[i] + release * previous;
      previous = settle_state(previous > input[i] ? released : attacked);
      output[i] = previous;
    }
  }
}
}  // namespace Ombra
