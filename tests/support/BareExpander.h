#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/GainMaxColoredExpanderFilter.h"
#include "dsp/PowerFilter.h"
#include "dsp/SettleState.h"

// The expander's settings and its arithmetic as one plain loop: the reference
// the chain tests compare the filter graph with, and the benchmarks its cost.
namespace Ombra::testing {
/// The effect's settings in the effect's units; the defaults are its first
/// factory preset as restored (softness clamped to 10^0).
struct ExpanderSettings {
  std::int32_t rate = 48000;
  double power_ms = 10;
  double attack_ms = 10;
  double release_ms = 10;
  double threshold_decibels = 0;
  double slope = 2;
  double softness = 1;
  double color = 0;
  double quality = 0.01;
  double max_reduction_decibels = -60;
  double makeup_decibels = 0;
  double dry_wet = 1;

  double time_factor(double milliseconds) const {
    return milliseconds == 0 ? 0.0 : std::exp(-1000 / (milliseconds * rate));
  }
};

/// Gives the gain filter the settings' curve.
inline void set_gain_curve(GainMaxColoredExpanderFilter& gain, const ExpanderSettings& settings) {
  gain.set_threshold_factor(std::pow(10.0, settings.threshold_decibels / 10));
  gain.set_ratio_factor(settings.slope);
  gain.set_softness_factor(settings.softness);
  gain.set_color_factor(settings.color);
  gain.set_quality_factor(settings.quality);
  gain.set_max_reduction_decibels(settings.max_reduction_decibels);
}

/// The chain's arithmetic as one hand-written loop, reading a gain table
/// built for the settings by a gain filter of its own: what the graph costs
/// is measured against this.
class BareExpander {
 public:
  explicit BareExpander(const ExpanderSettings& settings)
      : memory(settings.time_factor(settings.power_ms)),
        attack(settings.time_factor(settings.attack_ms)),
        release(settings.time_factor(settings.release_ms)),
        inverse_threshold(1 / std::pow(10.0, settings.threshold_decibels / 10)),
        volume(std::pow(10.0, settings.makeup_decibels / 20)),
        wet_weight(settings.dry_wet),
        gain(1, 262144, 1024,
             {settings.slope, settings.softness, settings.max_reduction_decibels, settings.color, settings.quality}) {
    table = gain.get_gain_table().data();
  }

  void process(const double* __restrict in, double* __restrict out, std::int64_t frames) {
    const double power_weight = 1 - memory;
    const double attack_weight = 1 - attack;
    const double release_weight = 1 - release;
    const double dry_weight = 1 - wet_weight;
    const GainTableLayout layout = gain.get_table_layout();
    // The recursions' state in locals and the arrays restricted: a store to
    // `out` could otherwise alias the members, and every sample would
    // reload them and send the state through memory.
    double power_state = power;
    double smoothed_state = smoothed;
    for (std::int64_t i = 0; i < frames; ++i) {
      const double x = in[i];
      power_state = PowerFilter::step(power_state, x, power_weight, memory);
      const double attacked = attack_weight * power_state + attack * smoothed_state;
      const double released = release_weight * power_state + release * smoothed_state;
      smoothed_state = settle_state(smoothed_state > power_state ? released : attacked);
      const double gain = table[layout.entry_for<std::int64_t>(smoothed_state * inverse_threshold)];
      out[i] = ((x * gain) * volume) * wet_weight + x * dry_weight;
    }
    power = power_state;
    smoothed = smoothed_state;
  }

 private:
  double memory;
  double attack;
  double release;
  double inverse_threshold;
  double volume;
  double wet_weight;
  GainMaxColoredExpanderFilter gain;
  const double* table;
  double power = 0;
  double smoothed = 0;
};
}  // namespace Ombra::testing
