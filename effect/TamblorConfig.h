#pragma once

#include "effect/TamblorIdentity.h"
#include "effect/TamblorParameters.h"
#include "framework/EffectConfig.h"
#include "framework/StateLayout.h"

namespace tamblor {

inline constexpr std::int32_t kTamblorPresetCount = 6;
// 92 bytes: the eleven plain values and the bypass flag.
inline constexpr std::int32_t kTamblorStateSize = StateSize(kTamblorParameterCount);

// Identity and layout of a class: mono in and out, or stereo in and out.
inline EffectConfig TamblorConfig(TamblorLayout layout = TamblorLayout::kMono) {
  EffectConfig config;
  config.parameterCount = kTamblorParameterCount;
  config.channelIO = layout == TamblorLayout::kStereo ? "2-2" : "1-1";
  config.presetCount = kTamblorPresetCount;
  config.effectName = ClassOf(layout).name;
  config.productName = "";
  config.makerName = kTamblorVendor;
  config.version = kTamblorVersion;
  config.uniqueCode = ClassOf(layout).uniqueCode;
  config.makerCode = kTamblorMakerCode;
  config.latency = 0;
  // The key has as many channels as the main input.
  config.keyChannels = ChannelCount(layout);
  return config;
}

}  // namespace tamblor
