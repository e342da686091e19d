#pragma once

#include "effect/TamblorIdentity.h"
#include "effect/TamblorParameters.h"
#include "framework/EffectConfig.h"
#include "framework/StateLayout.h"

namespace tamblor {

inline constexpr std::int32_t kTamblorPresetCount = 6;
// 92 bytes: the eleven plain values and the bypass flag.
inline constexpr std::int32_t kTamblorStateSize = StateSize(kTamblorParameterCount);

// Identity and layout of the plug-in: mono in, mono out.
inline EffectConfig TamblorConfig() {
  EffectConfig config;
  config.parameterCount = kTamblorParameterCount;
  config.channelIO = "1-1";
  config.presetCount = kTamblorPresetCount;
  config.effectName = kTamblorName;
  config.productName = "";
  config.makerName = kTamblorVendor;
  config.version = kTamblorVersion;
  config.uniqueCode = kTamblorUniqueCode;
  config.makerCode = kTamblorMakerCode;
  config.latency = 0;
  return config;
}

}  // namespace tamblor
