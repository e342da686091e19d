/*
 * Sweeps its own plug-in instance through rising constant levels and records one input and output
 * pair per level. The settings found first decide how long each level is held. The same instance
 * runs through the whole sweep, so each level starts from the state the one before left.
 */
#include "tools/render/TransferCurve.h"

#include <cmath>

#include "tools/render/Decibels.h"
#include "tools/render/GainCurveSettling.h"
#include "tools/render/Interruption.h"
#include "tools/render/ParameterCatalog.h"
#include "tools/render/SteadyResponse.h"

namespace tamblor::render {
namespace {

// Each step is a small rise from the level before, which the detector follows
// to well within the drawing's resolution in this many time constants.
constexpr double kTimeConstantsPerStep = 12.0;

}  // namespace

TransferCurve measure_transfer_curve(const PluginModule& module, HostContext& host,
                                     const std::vector<std::uint8_t>& state, double sample_rate, int block) {
  PluginInstance plugin(module, host);
  plugin.restore_state(state);
  ParameterCatalog catalog(plugin);
  vst3::host::ParameterChanges no_changes;
  const SamplePrecision precision =
      plugin.supports(SamplePrecision::Float64) ? SamplePrecision::Float64 : SamplePrecision::Float32;
  TransferCurve curve;
  curve.settings = settle_gain_curve(plugin, no_changes, sample_rate, block, precision);

  vst3::host::ParameterChanges bypass_off;
  // With no bypass parameter the list stays empty and nothing is switched.
  if (const ParameterDescription* bypass = catalog.bypass()) bypass_off.add(bypass->id, 0, 0.0);
  vst3::host::ParameterChanges* first = &bypass_off;
  const std::int64_t samples = settling_samples(curve.settings, sample_rate, kTimeConstantsPerStep);
  // 100 dB in steps of 0.25 is 400 steps; the inclusive loop makes 401 points, both ends among
  // them.
  const int steps = static_cast<int>(std::lround((kCurveHighestDb - kCurveLowestDb) / kCurveStepDb));
  for (int step = 0; step <= steps; ++step) {
    stop_if_interrupted();
    // Computed from the index, so no rounding error builds up: step 4 gives -99.
    const double level_db = kCurveLowestDb + step * kCurveStepDb;
    const double output = steady_output(plugin, db_to_amplitude(level_db), samples, block, first);
    first = nullptr;
    curve.input_db.push_back(level_db);
    curve.output_db.push_back(amplitude_to_db(output));
  }
  return curve;
}

}  // namespace tamblor::render
