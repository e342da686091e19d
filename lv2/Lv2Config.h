#pragma once

#include "framework/EffectConfig.h"

namespace tamblor::lv2 {

// A plug-in object's configuration for an LV2 face (its format kind).
inline EffectConfig WithLv2Format(EffectConfig config) {
  config.formatKind = kFormatLV2;
  return config;
}

}  // namespace tamblor::lv2
