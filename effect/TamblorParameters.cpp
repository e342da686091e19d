#include "effect/TamblorParameters.h"

#include <algorithm>
#include <iterator>

#include "effect/TamblorConfig.h"
#include "framework/IEffectBase.h"

namespace tamblor {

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
    {"Power", "ms", 0, 100, 10, 0.1, 2},          {"Attack", "ms", 1, 100, 10, 0.1, 2},
    {"Release", "ms", 1, 100, 10, 0.1, 2},        {"Threshold", "dB", -40, 0, 0, 0.1, 1},
    {"Slope", "-", 1.5, 100, 2, 0.1, 2},          {"Softness", "-", -4, 0, -2, 0.1, 2},
    {"Color", "-", -0.5, 0.5, 0, 0.01, 1},        {"Quality", "-", 0.01, 0.2, 0.1, 0.01, 1},
    {"Max reduction", "dB", -60, 0, -60, 0.1, 1}, {"Makeup Gain", "dB", 0, 40, 0, 0.1, 1},
    {"Dry/Wet", "-", 0, 1, 1, 0.01, 1},
};

struct PresetDefinition {
  const char* name;
  // A row with too few values still compiles, its missing tail filled with zeros.
  double values[kTamblorParameterCount];  // in index order
};

constexpr PresetDefinition kPresets[] = {
    // Softness is stored above its range on purpose: recalling limits it to 0.
    {"Serial Expansion", {10, 10, 10, 0, 2, 0.1, 0, 0.01, -60, 0, 1}},
    {"Parallel Expansion", {10, 10, 10, 0, 2, 0.1, 0, 0.01, -60, 0, 0.5}},
    // Chosen on their takes with tools/presets/preset-material.py (make, then measure):
    // a speech take over -60 dBFS room noise: the gaps 23.5 dB lower, the speech as it was;
    {"Dialogue Noise Floor", {2, 1, 40, -40, 3, -2, 0, 0.1, -24, 0, 1}},
    // a snare with the hi-hat leaking in 24 dB lower: the hats between the hits 22 to 28 dB lower;
    {"Drum Bleed", {2, 1, 40, -26, 4, -2, 0, 0.1, -30, 0, 1}},
    // a vocal over -50 dBFS room noise: the room about 9 dB lower, never more than 12;
    {"Gentle Expansion", {5, 2, 100, -30, 1.5, -2, 0, 0.1, -12, 0, 1}},
    // floor-tom hits over -42 dBFS bleed: 47 to 49 dB lower between the hits, the hits as they
    // were; at this slope a Softness of -1 takes the largest reduction past Max reduction.
    {"Tight Gate", {5, 1, 30, -30, 30, -3, 0, 0.1, -50, 0, 1}},
};
// The count stands in TamblorConfig.h, where the configuration also reads it; a preset added here
// alone stops the build.
static_assert(std::size(kPresets) == kTamblorPresetCount);

}  // namespace

void DeclareTamblorParameters(IEffectBase& effect) {
  for (std::int32_t index = 0; index < kTamblorParameterCount; ++index) {
    const ParameterDefinition& d = kDefinitions[index];
    effect.Parameter(index)->ConfigureDouble(d.name, d.defaultValue, d.minimum, d.maximum, d.step, d.label, "",
                                             d.shape);
  }
}

void DefineTamblorPresets(IEffectBase& effect) {
  for (const PresetDefinition& preset : kPresets) {
    const double* v = preset.values;
    // The values are listed one by one, so a twelfth parameter needs v[11] here too.
    effect.DefinePreset(preset.name, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
  }
}

const char* TamblorPresetName(int slot) { return slot >= 0 && slot < kTamblorPresetCount ? kPresets[slot].name : ""; }

double FirstPresetValue(int index) {
  const ParameterDefinition& d = kDefinitions[index];
  // Preset 0 stores Softness as 0.1, and its range of -4 to 0 turns that into 0. The index must be
  // 0 to 10.
  return std::clamp(kPresets[0].values[index], d.minimum, d.maximum);
}

}  // namespace tamblor
