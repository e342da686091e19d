#pragma once

#include <cstdint>

#include "dsp/TypedBaseFilter.h"

namespace Ombra {
/// One-pole smoother whose coefficient follows the direction of the signal:
/// the attack factor while the input is not below the previous output, the
/// release factor while it is below.
class AttackReleaseFilter : public TypedBaseFilter<double> {
 public:
  explicit AttackReleaseFilter(std::int32_t channels);
  ~AttackReleaseFilter() override;

  /// Weight of the previous output while the signal rises, in [0, 1].
  void set_attack_factor(double factor);
  /// Weight of the previous output while the signal falls, in [0, 1].
  void set_release_factor(double factor);
  double get_attack_factor() const { return attack_factor; }
  double get_release_factor() const { return release_factor; }

  void compute(std::int64_t size) override;

 private:
  double attack_factor = 1.0;
  double release_factor = 1.0;
};
}  // namespace Ombra
