#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Multiplies each channel's signal by its gain: input port 2c is the gain
/// of channel c, port 2c + 1 its signal, output port c the product.
class ApplyGainFilter : public TypedBaseFilter<double> {
 public:
  explicit ApplyGainFilter(std::int32_t channels);
  ~ApplyGainFilter() override;

  void compute(std::int64_t size) override;
};
}  // namespace Ombra
