#pragma once

#include "effect/TamblorParameters.h"
#include "framework/EffectConfig.h"

inline constexpr std::int32_t kTamblorPresetCount = 2;

// Identity and layout of the plug-in: mono in, mono out.
inline EffectConfig TamblorConfig() {
  EffectConfig config;
  config.parameterCount = kTamblorParameterCount;
  config.channelIO = "1-1";
  config.presetCount = kTamblorPresetCount;
  config.effectName = "Tamblor";
  config.productName = "";
  config.makerName = "Corvane";
  config.version = 0x00010000;
  config.uniqueCode = FourCharCode("lvu2");
  config.makerCode = FourCharCode("Qrvx");
  config.latency = 0;
  config.formatKind = kFormatVST3;
  config.midiInput = false;
  config.instrument = false;
  return config;
}
