#pragma once

#include <cmath>

namespace tamblor {

// Converts decibels to a power ratio, 10^(dB / 10), and keeps the last
// conversion: a host that sends a parameter's value again with every block
// (as many do while automation holds still) costs no pow then, and the
// ratio is the one the conversion gives, bit for bit.
class DecibelPowerCache {
 public:
  double operator()(double decibels) {
    // NaN never equals itself: it is converted every time.
    if (!(decibels == decibels_)) {
      decibels_ = decibels;
      ratio_ = std::pow(10.0, decibels / 10.0);
    }
    return ratio_;
  }

 private:
  double decibels_ = 0.0;
  double ratio_ = 1.0;
};

}  // namespace tamblor
