#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Mixes the processed signal with the unprocessed one: input port 2c is
/// the wet signal of channel c, port 2c + 1 the dry signal.
class DryWetFilter : public TypedBaseFilter<double> {
 public:
  explicit DryWetFilter(std::int32_t channels);
  ~DryWetFilter() override;

  /// Share of the wet signal in the output, in [0, 1].
  void set_dry_wet_factor(double factor);
  double get_dry_wet_factor() const { return dry_wet; }

  void compute(std::int64_t size) override;

 private:
  double dry_wet = 1.0;
};
}  // namespace Ombra
