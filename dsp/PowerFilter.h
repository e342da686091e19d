#pragma once

#include <cstdint>
#include <limits>

#include "dsp/SettleState.h"
#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Level detector: an exponentially weighted running mean of the squared
/// signal, one recursion per channel (input port c feeds output port c).
class PowerFilter : public TypedBaseFilter<double> {
 public:
  /// The loudest input taken as audio, 60 dB over full scale.
  static constexpr double loudest_input = 1000;

  /// One step of the recursion from `previous` for the input `x`, with
  /// `input_weight` = 1 - `memory`. An input beyond `loudest_input` (or NaN)
  /// is no audio and restarts the recursion from 0, as a non-finite step
  /// does (see `settle_state`), so that one wild sample does not hold the
  /// detector up for seconds while its state decays.
  static double step(double previous, double x, double input_weight, double memory) {
    // The test is on the input alone, off the recursion's path.
    const double square =
        __builtin_fabs(x) <= loudest_input ? (input_weight * x) * x : std::numeric_limits<double>::quiet_NaN();
    return settle_state(square + memory * previous);
  }

  explicit PowerFilter(std::int32_t channels);
  ~PowerFilter() override;

  /// Weight of the previous output, in [0, 1).
  void set_memory_factor(double factor);
  double get_memory_factor() const { return memory_factor; }

  void compute(std::int64_t size) override;

 private:
  double memory_factor = 0.0;
};
}  // namespace Ombra
