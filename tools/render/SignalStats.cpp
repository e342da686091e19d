#include "tools/render/SignalStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/render/Decibels.h"

namespace tamblor::render {

Level measure_level(std::span<const double> samples) {
  double peak = 0.0;
  double energy = 0.0;
  for (const double sample : samples) {
    peak = std::max(peak, std::abs(sample));
    energy += sample * sample;
  }
  const double mean_power = samples.empty() ? 0.0 : energy / static_cast<double>(samples.size());
  return {amplitude_to_db(peak), power_to_db(mean_power)};
}

double sample_reduction_db(double input, double output) {
  if (!(std::abs(input) >= kAudibleFloor)) return std::numeric_limits<double>::quiet_NaN();
  return std::min(-amplitude_to_db(output / input), kDeepestReductionDb);
}

GainReduction measure_gain_reduction(std::span<const double> input, std::span<const double> output) {
  double largest = 0.0;
  double sum = 0.0;
  std::size_t counted = 0;
  const std::size_t length = std::min(input.size(), output.size());
  for (std::size_t i = 0; i < length; ++i) {
    const double reduction = sample_reduction_db(input[i], output[i]);
    if (std::isnan(reduction)) continue;
    largest = counted == 0 ? reduction : std::max(largest, reduction);
    sum += reduction;
    ++counted;
  }
  return {largest, counted == 0 ? 0.0 : sum / static_cast<double>(counted)};
}

}  // namespace tamblor::render
