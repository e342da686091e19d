// The static transfer curve: output level against input level for steady
// inputs, measured on an instance of the plug-in with the render's settings.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/render/ExpanderSettings.h"
#include "tools/render/PluginModule.h"
#include "tools/render/PluginInstance.h"

namespace tamblor::render {

struct TransferCurve {
  std::vector<double> input_db;   // level of a constant input, dBFS
  std::vector<double> output_db;  // level of the settled output, dBFS (-inf for silence)
  ExpanderSettings settings{};
};

inline constexpr double kCurveLowestDb = -100.0;
inline constexpr double kCurveHighestDb = 0.0;
inline constexpr double kCurveStepDb = 0.25;

// A fresh instance takes `state` with bypass off and is driven with constant
// inputs from kCurveLowestDb up to kCurveHighestDb.
TransferCurve measure_transfer_curve(const PluginModule& module, HostContext& host,
                                     const std::vector<std::uint8_t>& state, double sample_rate, int block);

}  // namespace tamblor::render
