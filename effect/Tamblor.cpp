#include "effect/Tamblor.h"

#include <algorithm>
#include <cmath>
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
  // Handled apart so that TimeFactor does not divide by zero. For comparison, 10 ms at 48000 Hz
  // gives exp(-1000 / 480000), about 0.9979.
  return milliseconds == 0.0 ? 0.0 : TimeFactor(milliseconds, rate);
}

// The parameter is a power of ten: 0 gives 1, -1 gives 0.1.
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

}  // namespace

Tamblor::Tamblor(void* instanceInfo, TamblorLayout layout)
    : TamblorBase(TamblorConfig(layout), instanceInfo),
      channels(ChannelCount(layout)),
      input_filter(nullptr, 1, 0, false),
      right_input_filter(nullptr, 1, 0, false),
      detector_input_filter(nullptr, 1, 0, false),
      right_detector_input_filter(nullptr, 1, 0, false),
      power_filter(1),
      attack_release_filter(1),
      // A real-time block does not wait for the first table; an offline one
      // does (ProcessSamples).
      gain_filter(1, kGainTableSize, kGainTableResolution, FirstPresetCurve(),
                  Ombra::GainMaxColoredExpanderFilter::FirstTable::built_by_workers),
      apply_gain_filter(channels),
      volume_filter(channels),
      dry_wet_filter(channels),
      output_filter(nullptr, 1, 0, false) {
  DeclareTamblorParameters(*this);
  AttachTamblorEditor(*this);
  DefineTamblorPresets(*this);
  if (channels == 1) {
    ConnectTamblorChain({input_filter, detector_input_filter, power_filter, attack_release_filter, gain_filter,
                         apply_gain_filter, volume_filter, dry_wet_filter, output_filter});
  } else {
    ConnectStereoChain();
  }
  OnReset();
}

Tamblor::~Tamblor() = default;

// The stereo chain: as the mono one (ConnectTamblorChain), but for the
// channels of the mix filters and the linked detector.
void Tamblor::ConnectStereoChain() {
  const std::array<Ombra::InPointerFilter*, 2> inputs = {&input_filter, &right_input_filter};
  for (std::int32_t channel = 0; channel < channels; ++channel) {
    Ombra::InPointerFilter& input = *inputs[static_cast<std::size_t>(channel)];
    apply_gain_filter.connect_input(2 * channel, gain_filter, 0);
    apply_gain_filter.connect_input(2 * channel + 1, input, 0);
    volume_filter.connect_input(channel, apply_gain_filter, channel);
    dry_wet_filter.connect_input(2 * channel, volume_filter, channel);
    dry_wet_filter.connect_input(2 * channel + 1, input, 0);
  }
  output_filter.connect_input(0, dry_wet_filter, 0);
  linked_power_filter.connect_input(0, detector_input_filter, 0);
  linked_power_filter.connect_input(1, right_detector_input_filter, 0);
  attack_release_filter.connect_input(0, linked_power_filter, 0);
  gain_filter.connect_input(0, attack_release_filter, 0);
}

std::array<Ombra::BaseFilter*, 12> Tamblor::Chain() {
  return {&input_filter,      &right_input_filter,  &detector_input_filter, &right_detector_input_filter,
          &power_filter,      &linked_power_filter, &attack_release_filter, &gain_filter,
          &apply_gain_filter, &volume_filter,       &dry_wet_filter,        &output_filter};
}

void Tamblor::SetChainRate(std::int32_t rate) {
  for (Ombra::BaseFilter* filter : Chain()) {
    filter->set_input_rate(rate);
    filter->set_output_rate(rate);
  }
}

double Tamblor::TimeConstantRate() const {
  return IsRunnableRate(SampleRate()) ? SampleRate() : output_filter.get_output_rate();
}

void Tamblor::OnReset() {
  std::lock_guard lock(ParameterLock());
  // A rate the chain cannot run at leaves it at its current rate.
  if (IsRunnableRate(SampleRate())) {
    const auto rate = static_cast<std::int32_t>(SampleRate());
    if (rate != output_filter.get_output_rate()) {
      SetChainRate(rate);
      SetPowerFactor(PowerFactor(Parameter(kPower)->Value(), rate));
      attack_release_filter.set_release_factor(TimeFactor(Parameter(kRelease)->Value(), rate));
      attack_release_filter.set_attack_factor(TimeFactor(Parameter(kAttack)->Value(), rate));
    }
  }
  // A moving curve takes the direct path; its table is built once the
  // curve has held still for 20 ms.
  gain_filter.set_settle_frames(output_filter.get_output_rate() / 50);
  power_filter.setup();
  linked_power_filter.setup();
  attack_release_filter.setup();
  for (Ombra::BaseFilter* filter : Chain()) filter->reserve(BlockSize());
}

// Both detectors take the factor, so that either layout's has it.
void Tamblor::SetPowerFactor(double factor) {
  power_filter.set_memory_factor(factor);
  linked_power_filter.set_memory_factor(factor);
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
        SetPowerFactor(PowerFactor(value, rate));
        break;
      case kAttack:
        attack_release_filter.set_attack_factor(TimeFactor(value, rate));
        break;
      case kRelease:
        attack_release_filter.set_release_factor(TimeFactor(value, rate));
        break;
      case kThreshold:
        gain_filter.set_threshold_factor(threshold_power_(value));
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
  if (frames <= 0 || !inputs || !outputs) return;
  for (std::int32_t channel = 0; channel < channels; ++channel) {
    if (!inputs[channel] || !outputs[channel]) return;
  }
  if (IsOfflineRendering()) gain_filter.wait_for_rebuild();
  const double* const* key = KeyInputs();
  const double* const* detected = key != nullptr ? key : inputs;
  input_filter.set_array(inputs[0], frames);
  detector_input_filter.set_array(detected[0], frames);
  output_filter.set_array(outputs[0], frames);
  if (channels == 2) {
    right_input_filter.set_array(inputs[1], frames);
    right_detector_input_filter.set_array(detected[1], frames);
  }
  output_filter.process(frames);
  // The mix computes both channels as the left one's pull goes through it.
  if (channels == 2) std::copy_n(dry_wet_filter.get_output_buffer(1), frames, outputs[1]);
  ReductionMeter().PublishBlock(gain_filter.get_output_buffer(0), frames);
}

}  // namespace tamblor
