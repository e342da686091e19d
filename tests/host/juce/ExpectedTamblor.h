#pragma once

#include <array>
#include <cstdint>

// What a host should see of the plug-in: its one class and its fourteen
// exported parameters in host order.
namespace expected {

inline constexpr const char* kClassName = "Tamblor";
inline constexpr const char* kCategoryWords[] = {"Fx", "Dynamics"};
inline constexpr double kSampleRate = 48000.0;
inline constexpr int kBlockSize = 512;
inline constexpr int kStateBytes = 92;  // eleven doubles and the bypass flag

struct Parameter {
  const char* name;
  std::uint32_t id;
  const char* label;
  bool automatable;
  int steps;  // as JUCE counts them: the exported step count + 1, or its default for continuous ones
  // The default is the value a fresh instance holds: that of "Serial
  // Expansion", the preset recalled at initialize.
  double defaultNormalized;
  const char* defaultText;  // nullptr: the plug-in gives no text, so the host's fallback is not checked
  double initialNormalized;
  const char* initialText;
  // Plain range and shape of the effect parameters (unused for the first two).
  double minimum;
  double maximum;
  double shape;
};

inline constexpr std::uint32_t kPresetId = 0x70727374;
inline constexpr std::uint32_t kBypassId = 0x62706173;
inline constexpr int kContinuous = 0x7fffffff;
inline constexpr int kFirstEffectParameter = 2;

inline constexpr std::array<Parameter, 14> kParameters = {{
    {"Preset", kPresetId, "", false, 6, 0.0, "Serial Expansion", 0.0, "Serial Expansion", 0, 0, 0},
    {"Bypass", kBypassId, "", true, 2, 0.0, "Off", 0.0, "Off", 0, 0, 0},
    {"Power", 0, "ms", true, kContinuous, 0.31622776601683794, "10.0", 0.31622776601683794, "10.0", 0, 100, 2},
    {"Attack", 1, "ms", true, kContinuous, 0.30151134457776363, "10.0", 0.30151134457776363, "10.0", 1, 100, 2},
    {"Release", 2, "ms", true, kContinuous, 0.30151134457776363, "10.0", 0.30151134457776363, "10.0", 1, 100, 2},
    {"Threshold", 3, "dB", true, kContinuous, 1.0, "0.0", 1.0, "0.0", -40, 0, 1},
    {"Slope", 4, "-", true, kContinuous, 0.07124704998790964, "2.0", 0.07124704998790964, "2.0", 1.5, 100, 2},
    // "Serial Expansion" stores 0.1 for Softness, which is clamped to its maximum.
    {"Softness", 5, "-", true, kContinuous, 1.0, "0.0", 1.0, "0.0", -4, 0, 2},
    {"Color", 6, "-", true, kContinuous, 0.5, "0.00", 0.5, "0.00", -0.5, 0.5, 1},
    {"Quality", 7, "-", true, kContinuous, 0.0, "0.01", 0.0, "0.01", 0.01, 0.2, 1},
    {"Max reduction", 8, "dB", true, kContinuous, 0.0, "-60.0", 0.0, "-60.0", -60, 0, 1},
    {"Makeup Gain", 9, "dB", true, kContinuous, 0.0, "0.0", 0.0, "0.0", 0, 40, 1},
    {"Dry/Wet", 10, "-", true, kContinuous, 1.0, "1.00", 1.0, "1.00", 0, 1, 1},
    // Read-only: the largest reduction of the latest block, 0 dB before any.
    {"Gain Reduction", 11, "dB", false, kContinuous, 1.0, "0.0", 1.0, "0.0", -80, 0, 1},
}};
inline constexpr int kEffectParameterCount = 11;
inline constexpr int kThresholdPosition = kFirstEffectParameter + 3;
inline constexpr int kReductionPosition = kFirstEffectParameter + kEffectParameterCount;

// The factory presets as a host lists them; "Parallel Expansion" differs from
// the first only in Dry/Wet.
inline constexpr const char* kProgramNames[] = {"Serial Expansion", "Parallel Expansion", "Dialogue Noise Floor",
                                                "Drum Bleed",       "Gentle Expansion",   "Tight Gate"};
inline constexpr int kDryWetPosition = 12;
inline constexpr double kParallelDryWet = 0.5;

}  // namespace expected
