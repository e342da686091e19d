/*
 * Gathers interleaved samples into short windows and folds each window's levels into the column
 * where it starts. LevelTracer::add sums energies and reductions and closes a window once it is
 * full. The trace is moved out by finish, which therefore has to be the last call.
 */
#include "tools/render/LevelTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/render/Decibels.h"
#include "tools/render/SignalStats.h"

namespace tamblor::render {
namespace {

constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();

void include(Envelope& envelope, std::size_t column, double value) {
  if (std::isnan(value)) return;
  double& low = envelope.low[column];
  double& high = envelope.high[column];
  // NaN marks a column without a value yet, so the first value sets both ends; std::min(low,
  // value) alone would keep the NaN.
  low = std::isnan(low) ? value : std::min(low, value);
  high = std::isnan(high) ? value : std::max(high, value);
}

}  // namespace

LevelTracer::LevelTracer(int sample_rate, std::int64_t frames, int channels, int columns)
    : channels_(std::max(channels, 1)),
      window_frames_(std::max<std::int64_t>(1, std::llround(sample_rate * kWindowSeconds))) {
  frames = std::max<std::int64_t>(frames, 1);
  // Rounded up to count a partial last window: at 48000 Hz a window has 480 frames, so 1000 frames
  // make 3 windows and at most 3 columns.
  const std::int64_t windows = (frames + window_frames_ - 1) / window_frames_;
  const auto column_count = static_cast<std::size_t>(std::clamp<std::int64_t>(windows, 1, std::max(columns, 1)));
  frames_per_column_ = static_cast<double>(frames) / static_cast<double>(column_count);
  trace_.column_seconds = frames_per_column_ / sample_rate;
  for (Envelope* envelope : {&trace_.input_db, &trace_.output_db, &trace_.reduction_db}) {
    envelope->low.assign(column_count, kNothing);
    envelope->high.assign(column_count, kNothing);
  }
}

void LevelTracer::add(std::span<const double> input, std::span<const double> output) {
  const std::size_t length = std::min(input.size(), output.size());
  const auto channels = static_cast<std::size_t>(channels_);
  // Uses whole frames that both spans hold; a trailing partial frame is dropped, not kept for the
  // next call.
  for (std::size_t at = 0; at + channels <= length; at += channels) {
    for (std::size_t channel = at; channel < at + channels; ++channel) {
      input_energy_ += input[channel] * input[channel];
      output_energy_ += output[channel] * output[channel];
      const double reduction = sample_reduction_db(input[channel], output[channel]);
      // The sample still counts towards both energies, but not towards the mean reduction.
      if (std::isnan(reduction)) continue;
      reduction_sum_ += reduction;
      ++reduction_count_;
    }
    if (++frame_ - window_start_ == window_frames_) close_window();
  }
}

void LevelTracer::close_window() {
  const std::int64_t frames = frame_ - window_start_;
  // Reached from finish when the signal ended exactly on a window boundary; going on would divide
  // by zero samples.
  if (frames == 0) return;
  const std::size_t last = trace_.input_db.low.size() - 1;
  // The cap sends windows beyond the announced length to the last column.
  const auto column = std::min(last, static_cast<std::size_t>(static_cast<double>(window_start_) / frames_per_column_));
  const auto samples = static_cast<double>(frames * channels_);
  include(trace_.input_db, column, power_to_db(input_energy_ / samples));
  include(trace_.output_db, column, power_to_db(output_energy_ / samples));
  include(trace_.reduction_db, column,
          reduction_count_ == 0 ? kNothing : reduction_sum_ / static_cast<double>(reduction_count_));
  window_start_ = frame_;
  input_energy_ = output_energy_ = reduction_sum_ = 0.0;
  reduction_count_ = 0;
}

LevelTrace LevelTracer::finish() {
  close_window();
  return std::move(trace_);
}

}  // namespace tamblor::render
