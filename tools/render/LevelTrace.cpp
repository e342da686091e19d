/*
 * Splits interleaved audio into consecutive short windows and folds each window's levels into a
 * low and a high per column. add() takes blocks of any number of whole frames: frame_,
 * window_start_ and sums_ carry the open window from one call to the next, and close_window()
 * turns the sums into decibels and clears them. finish() comes once, after the last add().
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

// A NaN value leaves the column as it was; the first real value sets both ends, since low and high
// start as NaN.
void include(Envelope& envelope, std::size_t column, double value) {
  if (std::isnan(value)) return;
  double& low = envelope.low[column];
  double& high = envelope.high[column];
  low = std::isnan(low) ? value : std::min(low, value);
  high = std::isnan(high) ? value : std::max(high, value);
}

}  // namespace

LevelTracer::LevelTracer(int sample_rate, std::int64_t frames, int channels, int columns, FrameSpan span)
    : window_frames_(std::max<std::int64_t>(1, std::llround(sample_rate * kWindowSeconds))),
      sums_(static_cast<std::size_t>(std::max(channels, 1))) {
  // The span keeps at least one frame, even for an empty signal, so frames_per_column_ is never
  // zero when it divides.
  frames = std::max<std::int64_t>(frames, 1);
  span_.first = std::clamp<std::int64_t>(span.first, 0, frames - 1);
  span_.last = std::clamp<std::int64_t>(span.last, span_.first + 1, frames);
  const std::int64_t traced = span_.last - span_.first;
  const std::int64_t windows = (traced + window_frames_ - 1) / window_frames_;
  // No more columns than windows, as the rest would stay empty. At 48000 Hz a window is 480
  // frames, so 1000 frames make 3 windows and at most 3 columns.
  const auto column_count = static_cast<std::size_t>(std::clamp<std::int64_t>(windows, 1, std::max(columns, 1)));
  frames_per_column_ = static_cast<double>(traced) / static_cast<double>(column_count);
  trace_.start_seconds = static_cast<double>(span_.first) / sample_rate;
  trace_.column_seconds = frames_per_column_ / sample_rate;
  trace_.channels.resize(sums_.size());
  for (ChannelTrace& channel : trace_.channels)
    for (Envelope* envelope : {&channel.input_db, &channel.output_db, &channel.reduction_db}) {
      envelope->low.assign(column_count, kNothing);
      envelope->high.assign(column_count, kNothing);
    }
  window_start_ = span_.first;
}

void LevelTracer::add(std::span<const double> input, std::span<const double> output) {
  const std::size_t length = std::min(input.size(), output.size());
  const std::size_t channels = sums_.size();
  for (std::size_t at = 0; at + channels <= length; at += channels) {
    const std::int64_t frame = frame_++;
    // Frames outside the span still advance frame_, but add nothing and close no window.
    if (frame < span_.first || frame >= span_.last) continue;
    for (std::size_t channel = 0; channel < channels; ++channel) {
      const double in = input[at + channel], out = output[at + channel];
      Sums& sums = sums_[channel];
      sums.input_energy += in * in;
      sums.output_energy += out * out;
      const double reduction = sample_reduction_db(in, out);
      if (std::isnan(reduction)) continue;
      sums.reduction_sum += reduction;
      ++sums.reduction_count;
    }
    if (frame_ - window_start_ == window_frames_) close_window();
  }
}

void LevelTracer::close_window() {
  // Frames past the span's end were counted but not summed, so they stay out of the average: with
  // a span ending at 1000, the window from 960 is divided by 40 however many frames follow.
  const std::int64_t frames = std::min(frame_, span_.last) - window_start_;
  if (frames <= 0) return;
  const std::size_t last = trace_.channels.front().input_db.low.size() - 1;
  const auto column =
      std::min(last, static_cast<std::size_t>(static_cast<double>(window_start_ - span_.first) / frames_per_column_));
  for (std::size_t channel = 0; channel < sums_.size(); ++channel) {
    Sums& sums = sums_[channel];
    ChannelTrace& trace = trace_.channels[channel];
    include(trace.input_db, column, power_to_db(sums.input_energy / static_cast<double>(frames)));
    include(trace.output_db, column, power_to_db(sums.output_energy / static_cast<double>(frames)));
    include(trace.reduction_db, column,
            sums.reduction_count == 0 ? kNothing : sums.reduction_sum / static_cast<double>(sums.reduction_count));
    sums = Sums{};
  }
  window_start_ = frame_;
}

LevelTrace LevelTracer::finish() {
  close_window();
  return std::move(trace_);
}

}  // namespace tamblor::render
