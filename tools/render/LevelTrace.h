// Input level, output level and gain reduction over time, in short windows.
#pragma once

#include <span>
#include <vector>

namespace tamblor::render {

struct LevelTrace {
  double window_seconds = 0.0;
  std::vector<double> input_db;      // RMS of each window, dBFS
  std::vector<double> output_db;     // RMS of each window, dBFS
  std::vector<double> reduction_db;  // mean per-sample reduction; NaN for silent windows
};

// About `windows` windows over the whole signal (at least one sample each).
LevelTrace trace_levels(std::span<const double> input, std::span<const double> output, int sample_rate,
                        int windows);

}  // namespace tamblor::render
