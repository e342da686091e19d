#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// The level detector of a stereo pair: the power follower of `PowerFilter`
/// runs on each of the two input ports, and output port 0 is, sample by
/// sample, the larger of the two powers.
///
/// The larger, not the mean: a loud channel is then never expanded as if it
/// were quiet, both channels get the gain the louder one asks for, so the
/// balance between them stays; and a signal that is the same in both
/// channels gives exactly the power of one channel, the mono detector's.
///
/// Both recursions run in one loop, side by side, so that the pair costs
/// little more than one follower.
class LinkedPowerFilter : public TypedBaseFilter<double> {
 public:
  LinkedPowerFilter();
  ~LinkedPowerFilter() override;

  /// Weight of the previous power, in [0, 1), for both channels.
  void set_memory_factor(double factor);
  double get_memory_factor() const { return memory_factor; }

  /// Also restarts both followers from 0.
  void setup() override;
  void compute(std::int64_t size) override;

 private:
  double memory_factor = 0.0;
  double left_power = 0.0;
  double right_power = 0.0;
};
}  // namespace Ombra
