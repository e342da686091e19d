#include "lv2/IEffectLV2.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "lv2/PortLayout.h"

namespace tamblor {

using namespace lv2;

IEffectLV2::IEffectLV2(const EffectConfig& config, void* instanceInfo)
    : IHostCore(config, kFormatLV2, instanceInfo),
      parameterPorts_(static_cast<std::size_t>(ParameterCount()), nullptr),
      appliedValues_(static_cast<std::size_t>(ParameterCount()), 0.0f) {
  // The ports carry one channel each way; further channels hear silence.
  ConnectInputChannels(0, 1, true);
  ConnectInputChannels(1, InputChannelCount() - 1, false);
  ConnectOutputChannels(0, 1, true);
  ConnectOutputChannels(1, OutputChannelCount() - 1, false);
}

IEffectLV2::~IEffectLV2() = default;

bool IEffectLV2::Start(double sampleRate) {
  if (!SetUp(sampleRate, kAnnouncedMaxBlock)) return false;
  StartWithFirstPreset();
  for (std::int32_t index = 0; index < ParameterCount(); ++index)
    appliedValues_[static_cast<std::size_t>(index)] = static_cast<float>(Parameter(index)->Value());
  return true;
}

void IEffectLV2::ConnectPort(std::uint32_t port, void* data) {
  const std::int32_t count = ParameterCount();
  if (port == kAudioInputPort) {
    audioInput_ = static_cast<const float*>(data);
  } else if (port == kAudioOutputPort) {
    audioOutput_ = static_cast<float*>(data);
  } else if (port >= kFirstParameterPort && port < ParameterPort(count)) {
    parameterPorts_[port - kFirstParameterPort] = static_cast<const float*>(data);
  } else if (port == EnabledPort(count)) {
    enabledPort_ = static_cast<const float*>(data);
  } else if (port == FreeWheelingPort(count)) {
    freeWheelingPort_ = static_cast<const float*>(data);
  } else if (port == GainReductionPort(count)) {
    gainReductionPort_ = static_cast<float*>(data);
  }
}

void IEffectLV2::Activate() {
  Reset();
  SetActive(true);
}

void IEffectLV2::Deactivate() { SetActive(false); }

void IEffectLV2::Run(std::uint32_t frames) {
  std::lock_guard lock(ParameterLock());
  ApplyControlPorts();
  if (audioOutput_ == nullptr || frames == 0) return;
  HostAudio audio;
  audio.inputs32 = &audioInput_;
  audio.inputChannels = 1;
  audio.outputs32 = &audioOutput_;
  audio.outputChannels = 1;
  ProcessHostBlock(audio, frames);
  if (gainReductionPort_ != nullptr) *gainReductionPort_ = static_cast<float>(ReductionOutput().Decibels());
}

// Control ports carry plain values.
void IEffectLV2::ApplyControlPorts() {
  for (std::int32_t index = 0; index < ParameterCount(); ++index) {
    const float* port = parameterPorts_[static_cast<std::size_t>(index)];
    float& applied = appliedValues_[static_cast<std::size_t>(index)];
    if (port == nullptr || !std::isfinite(*port) || *port == applied) continue;
    applied = *port;
    ApplyHostNormalized(index, Parameter(index)->NormalizeValue(applied));
  }
  if (enabledPort_ != nullptr && !std::isnan(*enabledPort_)) ApplyHostBypass(*enabledPort_ < 0.5f);
  freeWheeling_ = freeWheelingPort_ != nullptr && *freeWheelingPort_ > 0.5f;
}

}  // namespace tamblor
