// The ports of an LV2 plug-in made from a plug-in object: the audio input
// and output (the left channel's of a stereo plug-in), one control input per
// parameter in index order (plain values), the enabled switch (bypass), the
// free-wheeling flag and the gain reduction, a control output; a stereo
// plug-in's right input and output follow, so that the control ports are
// numbered alike in every plug-in. The description, the adapter and the UI
// all number the ports this way.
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

}  // namespace tamblor::lv2
