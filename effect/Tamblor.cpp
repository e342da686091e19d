#include "effect/Tamblor.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "effect/TamblorChainWiring.h"
#include "effect/TamblorConfig.h"
#include "effect/TamblorParameters.h"
#include "effect/TamblorEditorAttachment.h"

namespace tamblor {

namespace {

constexpr std::uint32_t kGainTableSize = 262144;
constexpr std::uint32_t kGainTableResolution = 1024;

// Per-sample factor of a time constant of milliseconds at rate samples per second.
double TimeFactor(double milliseconds, double rate) { return std::exp(-1000.0 / (milliseconds * rate)); }

// A power time of exactly 0 means no averaging.
double PowerFactor(double milliseconds, double rate) {
  return milliseconds == 0.0 ? 0.0 : TimeFactor(milliseconds, rate);
}

double DecibelsToPowerRatio(double decibels) { return std::pow(10.0, decibels / 10.0); }

double SoftnessFactor(double value) { return std::pow(10.0, value); }

// The curve the first preset sets, converted as OnParameterChange converts:
// the table built for it at construction serves the preset's recall.
Ombra::GainMaxColoredExpanderFilter::Settings FirstPresetCurve() {
  Ombra::GainMaxColoredExpanderFilter::Settings curve;
  curve.ratio = FirstPresetValue(kSlope);
  curve.softness = SoftnessFactor(FirstPresetValue(kSoftness));
  curve.max_reduction_decibels = FirstPresetValue(kMaxReduction);
  curve.color = FirstPresetValue(kColor);
  curve.quality = FirstPresetValue(kQuality);
  return curve;
}

// A rate the chain can run at: at least one sample per second and within
// the filters' 32-bit rates.
bool IsUsableRate(double rate) {
  return rate >= 1.0 && rate < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

}  // namespace

Tamblor::Tamblor(void* instanceInfo)
    : TamblorBase(TamblorConfig(), instanceInfo),
      input_filter(nullptr, 1, 0, false),
      power_filter(1),
      attack_release_filter(1),
      gain_filter(1, kGainTableSize, kGainTableResolution, FirstPresetCurve()),
      apply_gain_filter(1),
      volume_filter(1),
      dry_wet_filter(1),
      output_filter(nullptr, 1, 0, false) {
  DeclareTamblorParameters(*this);
  AttachTamblorEditor(*this);
  DefineTamblorPresets(*this);
  ConnectTamblorChain({input_filter, power_filter, attack_release_filter, gain_filter, apply_gain_filter, volume_filter,
                       dry_wet_filter, output_filter});
  OnReset();
}

Tamblor::~Tamblor() = default;

std::array<Ombra::BaseFilter*, 8> Tamblor::Chain() {
  return {&input_filter,      &power_filter,  &attack_release_filter, &gain_filter,
          &apply_gain_filter, &volume_filter, &dry_wet_filter,        &output_filter};
}

void Tamblor::SetChainRate(std::int32_t rate) {
  for (Ombra::BaseFilter* filter : Chain()) {
    filter->set_input_rate(rate);
    filter->set_output_rate(rate);
  }
}

double Tamblor::TimeConstantRate() const {
  return IsUsableRate(SampleRate()) ? SampleRate() : output_filter.get_output_rate();
}

void Tamblor::OnReset() {
  std::lock_guard lock(ParameterLock());
  // A rate the chain cannot run at leaves it at its current rate.
  if (IsUsableRate(SampleRate())) {
    const auto rate = static_cast<std::int32_t>(SampleRate());
    if (rate != output_filter.get_output_rate()) {
      SetChainRate(rate);
      power_filter.set_memory_factor(PowerFactor(Parameter(kPower)->Value(), rate));
      attack_release_filter.set_release_factor(TimeFactor(Parameter(kRelease)->Value(), rate));
      attack_release_filter.set_attack_factor(TimeFactor(Parameter(kAttack)->Value(), rate));
    }
  }
  // A moving curve takes the direct path; its table is built once the
  // curve has held still for 20 ms.
  gain_filter.set_settle_frames(output_filter.get_output_rate() / 50);
  power_filter.setup();
  attack_release_filter.setup();
  for (Ombra::BaseFilter* filter : Chain()) filter->reserve(BlockSize());
}

void Tamblor::SetMaxBlockSize(std::int32_t frames) {
  for (Ombra::BaseFilter* filter : Chain()) filter->prepare_reserve(frames);
  TamblorBase::SetMaxBlockSize(frames);
}

void Tamblor::OnParameterChange(int index) {
  std::lock_guard lock(ParameterLock());
  const IParam* param = Parameter(index);
  if (!param) return;
  const double value = param->Value();
  const double rate = TimeConstantRate();
  // A filter rejects a setting outside its domain (a value set beyond the
  // parameter's range) and keeps its previous one.
  try {
    switch (index) {
      case kPower:
        power_filter.set_memory_factor(PowerFactor(value, rate));
        break;
      case kAttack:
        attack_release_filter.set_attack_factor(TimeFactor(value, rate));
        break;
      case kRelease:
        attack_release_filter.set_release_factor(TimeFactor(value, rate));
        break;
      case kThreshold:
        gain_filter.set_threshold_factor(DecibelsToPowerRatio(value));
        break;
      case kSlope:
        gain_filter.set_ratio_factor(value);
        break;
      case kSoftness:
        gain_filter.set_softness_factor(SoftnessFactor(value));
        break;
      case kColor:
        gain_filter.set_color_factor(value);
        break;
      case kQuality:
        gain_filter.set_quality_factor(value);
        break;
      case kMaxReduction:
        gain_filter.set_max_reduction_decibels(value);
        break;
      case kMakeupGain:
        volume_filter.set_volume_decibels(value);
        break;
      case kDryWet:
        dry_wet_filter.set_dry_wet_factor(value);
        break;
      default:
        break;
    }
  } catch (const std::out_of_range&) {
  }
}

void Tamblor::ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) {
  if (frames <= 0 || !inputs || !outputs || !inputs[0] || !outputs[0]) return;
  if (IsOfflineRendering()) gain_filter.wait_for_rebuild();
  input_filter.set_array(inputs[0], frames);
  output_filter.set_array(outputs[0], frames);
  output_filter.process(frames);
  ReductionMeter().PublishBlock(gain_filter.get_output_buffer(0), frames);
}

}  // namespace tamblor
