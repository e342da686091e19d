#include "tools/render/LevelTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/render/Decibels.h"
#include "tools/render/SignalStats.h"

namespace tamblor::render {

LevelTrace trace_levels(std::span<const double> input, std::span<const double> output, int sample_rate,
                        int windows) {
  const std::size_t length = std::min(input.size(), output.size());
  const std::size_t window = std::max<std::size_t>(1, length / static_cast<std::size_t>(std::max(windows, 1)));
  LevelTrace trace;
  trace.window_seconds = static_cast<double>(window) / sample_rate;
  for (std::size_t start = 0; start < length; start += window) {
    const std::size_t end = std::min(length, start + window);
    double input_energy = 0.0;
    double output_energy = 0.0;
    double reduction_sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t i = start; i < end; ++i) {
      input_energy += input[i] * input[i];
      output_energy += output[i] * output[i];
      const double reduction = sample_reduction_db(input[i], output[i]);
      if (std::isnan(reduction)) continue;
      reduction_sum += reduction;
      ++counted;
    }
    const auto count = static_cast<double>(end - start);
    trace.input_db.push_back(power_to_db(input_energy / count));
    trace.output_db.push_back(power_to_db(output_energy / count));
    trace.reduction_db.push_back(counted == 0 ? std::numeric_limits<double>::quiet_NaN()
                                              : reduction_sum / static_cast<double>(counted));
  }
  return trace;
}

}  // namespace tamblor::render
