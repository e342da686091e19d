#include "effect/TamblorParameters.h"

#include "framework/IEffectBase.h"

namespace {

struct ParameterDefinition {
  const char* name;
  const char* label;
  double minimum;
  double maximum;
  double defaultValue;
  double step;
  double shape;
};

// In index order.
constexpr ParameterDefinition kDefinitions[kTamblorParameterCount] = {
    {"Power", "ms", 0, 100, 10, 0.1, 2},
    {"Attack", "ms", 1, 100, 10, 0.1, 2},
    {"Release", "ms", 1, 100, 10, 0.1, 2},
    {"Threshold", "dB", -40, 0, 0, 0.1, 1},
    {"Slope", "-", 1.5, 100, 2, 0.1, 2},
    {"Softness", "-", -4, 0, -2, 0.1, 2},
    {"Color", "-", -0.5, 0.5, 0, 0.01, 1},
    {"Quality", "-", 0.01, 0.2, 0.1, 0.01, 1},
    {"Max reduction", "dB", -60, 0, -60, 0.1, 1},
    {"Makeup Gain", "dB", 0, 40, 0, 0.1, 1},
    {"Dry/Wet", "-", 0, 1, 1, 0.01, 1},
};

}  // namespace

void DeclareTamblorParameters(IEffectBase& effect) {
  for (std::int32_t index = 0; index < kTamblorParameterCount; ++index) {
    const ParameterDefinition& d = kDefinitions[index];
    effect.Parameter(index)->ConfigureDouble(d.name, d.defaultValue, d.minimum, d.maximum, d.step,
                                             d.label, "", d.shape);
  }
}

void DefineTamblorPresets(IEffectBase& effect) {
  // Softness is stored above its range on purpose: recalling limits it to 0.
  effect.DefinePreset("Serial Expansion", {10, 10, 10, 0, 2, 0.1, 0, 0.01, -60, 0, 1});
  effect.DefinePreset("Parallel Expansion", {10, 10, 10, 0, 2, 0.1, 0, 0.01, -60, 0, 0.5});
}
