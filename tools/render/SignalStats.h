// Levels of a signal and the gain the plug-in applied to it.
#pragma once

#include <span>

namespace tamblor::render {

struct Level {
  double peak_dbfs;
  double rms_dbfs;
};

Level measure_level(std::span<const double> samples);

// Gain reduction is input level minus output level, sample by sample, in dB.
// Samples below kAudibleFloor at the input carry no gain information and are skipped.
inline constexpr double kAudibleFloor = 1e-9;  // -180 dBFS
inline constexpr double kDeepestReductionDb = 200.0;

// Per-sample reduction in dB; NaN where the input is below kAudibleFloor.
double sample_reduction_db(double input, double output);

struct GainReduction {
  double largest_db;
  double mean_db;
};

GainReduction measure_gain_reduction(std::span<const double> input, std::span<const double> output);

}  // namespace tamblor::render
