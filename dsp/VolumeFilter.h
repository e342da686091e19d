#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// Applies a fixed amplitude factor, set in decibels, to every channel.
class VolumeFilter : public TypedBaseFilter<double> {
 public:
  explicit VolumeFilter(std::int32_t channels);
  ~VolumeFilter() override;

  /// Stores the linear factor 10^(decibels / 20).
  void set_volume_decibels(double decibels);
  double get_volume() const { return volume; }

  void compute(std::int64_t size) override;

 private:
  double volume = 1.0;
};
}  // namespace Ombra
