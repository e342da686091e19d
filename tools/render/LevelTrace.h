// Input level, output level and gain reduction over time, channel by channel.
// The levels are RMS levels of short windows; a bounded number of columns
// each keep the lowest and the highest of their windows, so that peaks
// survive however long the signal is. The trace may cover a part of the
// signal only.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace tamblor::render {

// Per column; NaN where no window was measured.
struct Envelope {
  std::vector<double> low;
  std::vector<double> high;
};

struct ChannelTrace {
  Envelope input_db;      // dBFS
  Envelope output_db;     // dBFS
  Envelope reduction_db;  // mean per-sample reduction of a window; NaN for silent windows
};

struct LevelTrace {
  double start_seconds = 0.0;  // where the first column starts
  double column_seconds = 0.0;
  std::vector<ChannelTrace> channels;  // in the order of the interleaved samples
};

// The frames a trace covers: from `first` up to, not including, `last`.
struct FrameSpan {
  std::int64_t first = 0;
  std::int64_t last = std::numeric_limits<std::int64_t>::max();
};

class LevelTracer {
 public:
  inline static constexpr double kWindowSeconds = 0.01;

  // For the frames of `span` among about `frames` frames of `channels`
  // channels, in at most `columns` columns.
  LevelTracer(int sample_rate, std::int64_t frames, int channels, int columns, FrameSpan span = {});

  // The next interleaved frames of the input and of the output.
  void add(std::span<const double> input, std::span<const double> output);
  // Measures the last, partial window and hands the trace over.
  LevelTrace finish();

 private:
  struct Sums {
    double input_energy = 0.0;
    double output_energy = 0.0;
    double reduction_sum = 0.0;
    std::int64_t reduction_count = 0;
  };

  void close_window();

  std::int64_t window_frames_;
  FrameSpan span_;
  double frames_per_column_;
  LevelTrace trace_;
  std::vector<Sums> sums_;         // of the open window, per channel
  std::int64_t frame_ = 0;         // frames added so far
  std::int64_t window_start_ = 0;  // first frame of the open window
};

}  // namespace tamblor::render
