#include "tools/render/GainCurveSettling.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "tools/render/Interruption.h"
#include "tools/render/RenderError.h"
#include "tools/render/SteadyResponse.h"

namespace tamblor::render {
namespace {

// The table holds the gain on a grid of 1/1024 of the threshold level, with no
// interpolation. Two constant levels a half grid step apart inside one cell get
// the same gain from the table but different gains from the exact curve. Two
// cells, one near the threshold and one 10 dB below it, so that a flat stretch
// of one curve cannot hide the difference.
constexpr double kGridSteps = 1024.0;
constexpr double kProbeCells[] = {512.0, 102.0};
constexpr double kTimeConstants = 16.0;
constexpr double kSameGain64 = 1e-9;
constexpr double kSameGain32 = 1e-5;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPause = std::chrono::milliseconds(5);

bool table_answers(PluginInstance& plugin, const ExpanderSettings& settings, double sample_rate, int block,
                   double tolerance) {
  const double threshold_power = std::pow(10.0, settings.threshold_db / 10.0);
  const std::int64_t samples = settling_samples(settings, sample_rate, kTimeConstants);
  for (const double cell : kProbeCells) {
    double gains[2];
    for (int half = 0; half < 2; ++half) {
      const double level = (cell + 0.25 + 0.5 * half) / kGridSteps;
      const double input = std::sqrt(level * threshold_power);
      gains[half] = steady_output(plugin, input, samples, block) / input;
    }
    if (std::abs(gains[0] - gains[1]) > tolerance * std::max(std::abs(gains[0]), std::abs(gains[1]))) return false;
  }
  return true;
}

}  // namespace

ExpanderSettings settle_gain_curve(PluginInstance& plugin, vst3::host::ParameterChanges& changes, double sample_rate,
                                   int block, SamplePrecision precision) {
  // The probe is finest in double precision.
  const bool fine = plugin.supports(SamplePrecision::Float64);
  plugin.start_processing(sample_rate, block, fine ? SamplePrecision::Float64 : SamplePrecision::Float32);
  const std::vector<double> silence(static_cast<std::size_t>(block), 0.0);
  std::vector<double> ignored(silence.size());
  plugin.process(silence, ignored, &changes);
  const auto settings = decode_settings(plugin.save_state());
  if (!settings) throw RenderError("the plug-in's state does not have the expander's layout");

  const double tolerance = fine ? kSameGain64 : kSameGain32;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!table_answers(plugin, *settings, sample_rate, block, tolerance)) {
    stop_if_interrupted();
    if (std::chrono::steady_clock::now() > deadline)
      throw RenderError("the plug-in's gain table was not ready after a minute");
    std::this_thread::sleep_for(kPause);
  }
  plugin.stop_processing();
  plugin.start_processing(sample_rate, block, precision);
  return *settings;
}

}  // namespace tamblor::render
