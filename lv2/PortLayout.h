// The ports of an LV2 plug-in made from a plug-in object: the audio input
// and output (the left channel's of a stereo plug-in), one control input per
// parameter in index order (plain values), the enabled switch (bypass), the
// free-wheeling flag and the gain reduction, a control output; a stereo
// plug-in's right input and output follow, so that the control ports are
// numbered alike in every plug-in; last come the key's optional inputs, one
// per key channel, and the key switch that makes the detector measure them.
// The description, the adapter and the UI all number the ports this way.
#pragma once

#include <cstdint>

namespace tamblor::lv2 {

inline constexpr std::uint32_t kAudioInputPort = 0;
inline constexpr std::uint32_t kAudioOutputPort = 1;
inline constexpr std::uint32_t kFirstParameterPort = 2;

inline constexpr std::uint32_t ParameterPort(std::int32_t index) {
  return kFirstParameterPort + static_cast<std::uint32_t>(index);
}
// 1 processes, 0 passes the input through (lv2:enabled).
inline constexpr std::uint32_t EnabledPort(std::int32_t parameterCount) { return ParameterPort(parameterCount); }
// Nonzero while the host renders faster than real time (lv2:freeWheeling).
inline constexpr std::uint32_t FreeWheelingPort(std::int32_t parameterCount) { return EnabledPort(parameterCount) + 1; }
// The largest reduction of the latest run in dB, 0 ... -80 (written by the plug-in).
inline constexpr std::uint32_t GainReductionPort(std::int32_t parameterCount) {
  return FreeWheelingPort(parameterCount) + 1;
}
inline constexpr std::uint32_t PortCount(std::int32_t parameterCount) { return GainReductionPort(parameterCount) + 1; }
inline constexpr std::uint32_t RightAudioInputPort(std::int32_t parameterCount) { return PortCount(parameterCount); }
inline constexpr std::uint32_t RightAudioOutputPort(std::int32_t parameterCount) {
  return RightAudioInputPort(parameterCount) + 1;
}
// The key's ports for a key of `keyChannels`: one per channel, at most two.
inline constexpr std::int32_t KeyPortChannels(std::int32_t keyChannels) { return keyChannels < 2 ? keyChannels : 2; }
// Key channel `channel` of a plug-in of `audioChannels` (1 or 2) each way.
inline constexpr std::uint32_t KeyPort(std::int32_t parameterCount, std::int32_t audioChannels, std::int32_t channel) {
  return PortCount(parameterCount) + (audioChannels == 2 ? 2u : 0u) + static_cast<std::uint32_t>(channel);
}
// Nonzero while the detector measures the key's ports (0 by default): hosts
// connect an optional input to silence when nothing is routed to it, so a
// connected key port alone does not tell that the key is fed.
inline constexpr std::uint32_t KeySwitchPort(std::int32_t parameterCount, std::int32_t audioChannels,
                                             std::int32_t keyChannels) {
  return KeyPort(parameterCount, audioChannels, keyChannels);
}

}  // namespace tamblor::lv2
