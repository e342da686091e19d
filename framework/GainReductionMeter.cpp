#include "framework/GainReductionMeter.h"

#include <cmath>
#include <limits>

namespace tamblor {

void GainReductionMeter::PublishBlock(const double* gains, std::int64_t count) {
  double lowest = std::numeric_limits<double>::infinity();
  for (std::int64_t i = 0; i < count; ++i) {
    const double magnitude = std::fabs(gains[i]);
    lowest = magnitude < lowest ? magnitude : lowest;  // a NaN never compares below
  }
  lowestGain_.Store(lowest);
}

double GainReductionMeter::LargestReductionDecibels() const {
  const double gain = lowestGain_.Load();
  if (!(gain < 1.0)) return 0.0;  // no reduction, added gain, or no number at all
  if (!(gain > 0.0)) return kDeepestDecibels;
  const double decibels = 20.0 * std::log10(gain);
  return decibels < kDeepestDecibels ? kDeepestDecibels : decibels;
}

}  // namespace tamblor
