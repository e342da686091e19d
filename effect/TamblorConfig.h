#pragma once

#include "effect/TamblorIdentity.h"
#include "effect/TamblorParameters.h"
#include "framework/EffectConfig.h"
#include "framework/StateLayout.h"

namespace tamblor {

inline constexpr std::int32_t kTamblorPresetCount = 6;
// 92 bytes: the eleven plain values and the bypass flag.
inline constexpr std::int32_t kTamblorStateSize = StateSize(kTamblorParameterCount);

// The two classes of the module: the mono plug-in, and its stereo form whose
// channels share one detector and one gain.
enum class TamblorLayout { kMono, kStereo };

constexpr std::int32_t ChannelCount(TamblorLayout layout) { return layout == TamblorLayout::kStereo ? 2 : 1; }

// Identity and layout of a class: mono in and out, or stereo in and out.
inline EffectConfig TamblorConfig(TamblorLayout layout = TamblorLayout::kMono) {
  const bool stereo = layout == TamblorLayout::kStereo;
  EffectConfig config;
  config.parameterCount = kTamblorParameterCount;
  config.channelIO = stereo ? "2-2" : "1-1";
  config.presetCount = kTamblorPresetCount;
  config.effectName = stereo ? kTamblorStereoName : kTamblorName;
  config.productName = "";
  config.makerName = kTamblorVendor;
  config.version = kTamblorVersion;
  config.uniqueCode = kTamblorUniqueCode;
  config.makerCode = kTamblorMakerCode;
  config.latency = 0;
  return config;
}

}  // namespace tamblor
