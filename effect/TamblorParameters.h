#pragma once

#include <cstdint>

namespace tamblor {

class IEffectBase;

// Parameter indices of the effect; an index is also the parameter's host
// identifier.
enum TamblorParameter : std::int32_t {
  kPower = 0,
  kAttack,
  kRelease,
  kThreshold,
  kSlope,
  kSoftness,
  kColor,
  kQuality,
  kMaxReduction,
  kMakeupGain,
  kDryWet,
  kTamblorParameterCount,
};

// Gives the eleven parameters their names, ranges, defaults, steps and shapes.
void DeclareTamblorParameters(IEffectBase& effect);

// Fills the factory preset slots: "Serial Expansion" and "Parallel Expansion",
// then the presets for particular material.
void DefineTamblorPresets(IEffectBase& effect);

// The name of a factory preset slot; the empty text outside the slots.
const char* TamblorPresetName(int slot);

// The plain value of parameter index after recalling the first factory
// preset (its stored value limited to the parameter's range).
double FirstPresetValue(int index);

}  // namespace tamblor
