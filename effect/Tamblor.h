#pragma once

#include <array>
#include <cstdint>

#include "dsp/ApplyGainFilter.h"
#include "dsp/AttackReleaseFilter.h"
#include "dsp/DryWetFilter.h"
#include "dsp/GainMaxColoredExpanderFilter.h"
#include "dsp/LinkedPowerFilter.h"
#include "dsp/PointerFilters.h"
#include "dsp/PowerFilter.h"
#include "dsp/VolumeFilter.h"
#include "effect/DecibelPowerCache.h"
#include "effect/TamblorBase.h"
#include "effect/TamblorConfig.h"

namespace tamblor {

// The colored expander: a power detector with attack and release smoothing
// drives a colored expander gain curve; the gain is applied to the input,
// followed by a makeup volume and a dry/wet mix with the input. In stereo
// each channel has its power follower, the smoother and the curve take the
// larger of the two powers, and both channels get the same gain.
class Tamblor : public TamblorBase {
 public:
  // instanceInfo is the module instance handle that the factory passes on.
  explicit Tamblor(void* instanceInfo, TamblorLayout layout = TamblorLayout::kMono);
  ~Tamblor() override;

  // Gives the chain the base's sample rate (truncated to whole samples per
  // second), restarts the detector and smoother and gives the chain its
  // buffers for the base's block size (made beforehand by SetMaxBlockSize).
  void OnReset() override;
  // Makes the chain's buffers for blocks of the new size before the base takes
  // ParameterLock for its own, so that OnReset, under the lock, only takes them.
  void SetMaxBlockSize(std::int32_t frames) override;
  // Passes the parameter's value, converted, to the filter it drives.
  void OnParameterChange(int index) override;
  // Processes the layout's channels of each side; the detector measures the
  // key while the host feeds it, else the input. The caller holds ParameterLock. An
  // offline render waits for a gain table rebuild under way, so that its
  // output does not depend on the rebuild's timing.
  void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) override;

 protected:
  // The chain, in processing order; power_filter serves the mono layout,
  // the right_ filters and linked_power_filter the stereo layout. The
  // detector reads its own copy of the input or of the key.
  const std::int32_t channels;
  Ombra::InPointerFilter input_filter;
  Ombra::InPointerFilter right_input_filter;
  Ombra::InPointerFilter detector_input_filter;
  Ombra::InPointerFilter right_detector_input_filter;
  Ombra::PowerFilter power_filter;
  Ombra::LinkedPowerFilter linked_power_filter;
  Ombra::AttackReleaseFilter attack_release_filter;
  Ombra::GainMaxColoredExpanderFilter gain_filter;
  Ombra::ApplyGainFilter apply_gain_filter;
  Ombra::VolumeFilter volume_filter;
  Ombra::DryWetFilter dry_wet_filter;
  // The left (or only) channel's sink; the right one is copied from the mix.
  Ombra::OutPointerFilter output_filter;

 private:
  // Threshold's last conversion; under ParameterLock, as every change.
  DecibelPowerCache threshold_power_;

  std::array<Ombra::BaseFilter*, 12> Chain();
  void ConnectStereoChain();
  void SetChainRate(std::int32_t rate);
  void SetPowerFactor(double factor);
  // The base's sample rate, or the chain's own when the base's is unusable.
  double TimeConstantRate() const;
};

}  // namespace tamblor
