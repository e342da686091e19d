/*
 * Builds the effect's filter chain for tests and runs it on plain arrays. The constructor connects
 * the filters, gives them all one rate and then applies the settings. Processing is a pull from
 * the end: process hands the caller's arrays to the two pointer filters and asks only the output
 * filter for frames, which draws them through the filters before it.
 */
#pragma once

#include <cstdint>

#include "dsp/ApplyGainFilter.h"
#include "dsp/AttackReleaseFilter.h"
#include "dsp/DryWetFilter.h"
#include "dsp/GainMaxColoredExpanderFilter.h"
#include "dsp/PointerFilters.h"
#include "dsp/PowerFilter.h"
#include "dsp/VolumeFilter.h"
#include "effect/TamblorChainWiring.h"
#include "tests/support/BareExpander.h"

namespace Ombra::testing {
/// The eight filters of the effect, wired by the effect's own wiring.
struct EffectChain {
  InPointerFilter input{nullptr, 1, 0, false};
  PowerFilter power{1};
  AttackReleaseFilter attack_release{1};
  GainMaxColoredExpanderFilter gain{1, 262144, 1024};
  ApplyGainFilter apply_gain{1};
  VolumeFilter volume{1};
  DryWetFilter dry_wet{1};
  OutPointerFilter output{nullptr, 1, 0, false};

  explicit EffectChain(const ExpanderSettings& settings) {
    tamblor::ConnectTamblorChain({input, power, attack_release, gain, apply_gain, volume, dry_wet, output});
    for (BaseFilter* filter : std::initializer_list<BaseFilter*>{&input, &power, &attack_release, &gain, &apply_gain,
                                                                 &volume, &dry_wet, &output}) {
      filter->set_input_rate(settings.rate);
      filter->set_output_rate(settings.rate);
    }
    // The time factors are derived from the settings' rate, the same one the filters were just
    // given.
    power.set_memory_factor(settings.time_factor(settings.power_ms));
    attack_release.set_attack_factor(settings.time_factor(settings.attack_ms));
    attack_release.set_release_factor(settings.time_factor(settings.release_ms));
    set_gain_curve(gain, settings);
    volume.set_volume_decibels(settings.makeup_decibels);
    dry_wet.set_dry_wet_factor(settings.dry_wet);
    // Waits for the gain filter's rebuild, so that the first block already runs on the curve just
    // set and results are repeatable.
    gain.wait_for_rebuild();
  }

  void process(const double* in, double* out, std::int64_t frames) {
    // Both arrays must hold at least this many frames and are set anew for each block, as the
    // caller's pointers move on.
    input.set_array(in, frames);
    output.set_array(out, frames);
    output.process(frames);
  }
};
}  // namespace Ombra::testing
