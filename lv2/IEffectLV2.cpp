/*
 * Audio and control data reach the core through pointers that ConnectPort stores and Run later
 * follows, so a changed control value is seen at the next run. Start has to come first: it sets up
 * the core, loads the preset and records the resulting values as already applied. Run then
 * compares each connected parameter port with that record, under ParameterLock, and passes on the
 * differences before it processes the audio.
 */
#include "lv2/IEffectLV2.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "lv2/PortLayout.h"

namespace tamblor {

using namespace lv2;

// Two channels need at least two in both directions: one input and two outputs give one, and the
// second output is left disconnected.
IEffectLV2::IEffectLV2(const EffectConfig& config, void* instanceInfo)
    : IHostCore(config, kFormatLV2, instanceInfo),
      audioChannels_(std::min(InputChannelCount(), OutputChannelCount()) >= 2 ? 2 : 1),
      parameterPorts_(static_cast<std::size_t>(ParameterCount()), nullptr),
      appliedValues_(static_cast<std::size_t>(ParameterCount()), 0.0f) {
  // The ports carry one or two channels each way; further channels hear silence.
  ConnectInputChannels(0, audioChannels_, true);
  ConnectInputChannels(audioChannels_, InputChannelCount() - audioChannels_, false);
  ConnectOutputChannels(0, audioChannels_, true);
  ConnectOutputChannels(audioChannels_, OutputChannelCount() - audioChannels_, false);
}

IEffectLV2::~IEffectLV2() = default;

bool IEffectLV2::Start(double sampleRate) {
  if (!SetUp(sampleRate, kAnnouncedMaxBlock)) return false;
  StartWithFirstPreset();
  // Follows the preset, whose values it records as floats, the type the ports carry, so that a
  // port holding the same value causes no change at the first run.
  for (std::int32_t index = 0; index < ParameterCount(); ++index)
    appliedValues_[static_cast<std::size_t>(index)] = static_cast<float>(Parameter(index)->Value());
  return true;
}

// With 5 parameters in stereo, the parameters are ports 2 to 6, enabled 7, free-wheeling 8, gain
// reduction 9, right input 10, right output 11, a two-channel key 12 and 13, its switch 14. In
// mono the key starts at 10, so the right-channel tests must check audioChannels_ first.
void IEffectLV2::ConnectPort(std::uint32_t port, void* data) {
  const std::int32_t count = ParameterCount();
  if (port == kAudioInputPort) {
    audioInputs_[0] = static_cast<const float*>(data);
  } else if (port == kAudioOutputPort) {
    audioOutputs_[0] = static_cast<float*>(data);
  } else if (audioChannels_ == 2 && port == RightAudioInputPort(count)) {
    audioInputs_[1] = static_cast<const float*>(data);
  } else if (audioChannels_ == 2 && port == RightAudioOutputPort(count)) {
    audioOutputs_[1] = static_cast<float*>(data);
  } else if (port >= kFirstParameterPort && port < ParameterPort(count)) {
    parameterPorts_[port - kFirstParameterPort] = static_cast<const float*>(data);
  } else if (port == EnabledPort(count)) {
    enabledPort_ = static_cast<const float*>(data);
  } else if (port == FreeWheelingPort(count)) {
    freeWheelingPort_ = static_cast<const float*>(data);
  } else if (port == GainReductionPort(count)) {
    gainReductionPort_ = static_cast<float*>(data);
  } else if (port >= KeyPort(count, audioChannels_, 0) && port < KeyPort(count, audioChannels_, KeyChannels())) {
    keyPorts_[port - KeyPort(count, audioChannels_, 0)] = static_cast<const float*>(data);
  } else if (KeyChannels() > 0 && port == KeySwitchPort(count, audioChannels_, KeyChannels())) {
    keySwitchPort_ = static_cast<const float*>(data);
  }
}

std::int32_t IEffectLV2::KeyChannels() const { return KeyPortChannels(KeyChannelCount()); }

// A key port left unconnected is silent while another one is connected.
bool IEffectLV2::KeyFed() const {
  const bool switchedOn = keySwitchPort_ != nullptr && *keySwitchPort_ > 0.5f;
  return switchedOn &&
         std::any_of(keyPorts_, keyPorts_ + KeyChannels(), [](const float* key) { return key != nullptr; });
}

void IEffectLV2::Activate() {
  Reset();
  SetActive(true);
}

void IEffectLV2::Deactivate() { SetActive(false); }

void IEffectLV2::Run(std::uint32_t frames) {
  std::lock_guard lock(ParameterLock());
  // Comes before the early return, so a run of zero frames or without connected outputs still
  // takes control changes.
  ApplyControlPorts();
  const bool outputsConnected =
      std::all_of(audioOutputs_, audioOutputs_ + audioChannels_, [](const float* output) { return output != nullptr; });
  if (!outputsConnected || frames == 0) return;
  HostAudio audio;
  audio.inputs32 = audioInputs_;
  audio.inputChannels = static_cast<std::uint32_t>(audioChannels_);
  audio.outputs32 = audioOutputs_;
  audio.outputChannels = static_cast<std::uint32_t>(audioChannels_);
  if (KeyFed()) {
    audio.key32 = keyPorts_;
    audio.keyChannels = static_cast<std::uint32_t>(KeyChannels());
  }
  ProcessHostBlock(audio, frames);
  if (gainReductionPort_ != nullptr) *gainReductionPort_ = static_cast<float>(ReductionOutput().Decibels());
}

// Control ports carry plain values.
void IEffectLV2::ApplyControlPorts() {
  for (std::int32_t index = 0; index < ParameterCount(); ++index) {
    const float* port = parameterPorts_[static_cast<std::size_t>(index)];
    float& applied = appliedValues_[static_cast<std::size_t>(index)];
    // The comparison is with the last port value, not the parameter's current one, so a port at
    // rest does not overwrite a value set by other means. NaN and infinity are skipped and leave
    // the record as it was.
    if (port == nullptr || !std::isfinite(*port) || *port == applied) continue;
    applied = *port;
    ApplyHostNormalized(index, Parameter(index)->NormalizeValue(applied));
  }
  // Exactly 0.5 counts as enabled; NaN or an unconnected port keeps the present bypass state.
  if (enabledPort_ != nullptr && !std::isnan(*enabledPort_)) ApplyHostBypass(*enabledPort_ < 0.5f);
  freeWheeling_ = freeWheelingPort_ != nullptr && *freeWheelingPort_ > 0.5f;
}

}  // namespace tamblor
