#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Level detector: an exponentially weighted running mean of the squared
/// signal, one recursion per channel (input port c feeds output port c).
class PowerFilter : public TypedBaseFilter<double> {
 public:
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
