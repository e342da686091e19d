/*
 * Both meters keep running totals, so add can be called once per block and the result read at any
 * point; an empty meter averages to 0 instead of dividing by zero.
 */
#include "tools/render/SignalStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/render/Decibels.h"

namespace tamblor::render {

void LevelMeter::add(std::span<const double> samples) {
  for (const double sample : samples) {
    peak_ = std::max(peak_, std::abs(sample));
    energy_ += sample * sample;
  }
  count_ += static_cast<std::int64_t>(samples.size());
}

Level LevelMeter::level() const {
  const double mean_power = count_ == 0 ? 0.0 : energy_ / static_cast<double>(count_);
  return {amplitude_to_db(peak_), power_to_db(mean_power)};
}

double sample_reduction_db(double input, double output) {
  // The negated comparison also rejects a NaN input, which would pass a plain less-than test.
  if (!(std::abs(input) >= kAudibleFloor)) return std::numeric_limits<double>::quiet_NaN();
  // Silent output gives an infinite reduction, which the cap turns into 200 dB so the mean stays
  // finite.
  return std::min(-amplitude_to_db(output / input), kDeepestReductionDb);
}

void ReductionMeter::add(std::span<const double> input, std::span<const double> output) {
  const std::size_t length = std::min(input.size(), output.size());
  for (std::size_t i = 0; i < length; ++i) {
    const double reduction = sample_reduction_db(input[i], output[i]);
    if (std::isnan(reduction)) continue;
    // The first counted sample replaces the initial 0, so a signal only boosted by 3 dB reports
    // -3, not 0.
    largest_ = count_ == 0 ? reduction : std::max(largest_, reduction);
    sum_ += reduction;
    ++count_;
  }
}

GainReduction ReductionMeter::reduction() const {
  return {largest_, count_ == 0 ? 0.0 : sum_ / static_cast<double>(count_)};
}

}  // namespace tamblor::render
