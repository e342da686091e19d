// Input level, output level and gain reduction over time. The levels are RMS
// levels of short windows; a bounded number of columns each keep the lowest
// and the highest of their windows, so that peaks survive however long the
// signal is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tamblor::render {

// Per column; NaN where no window was measured.
struct Envelope {
  std::vector<double> low;
  std::vector<double> high;
};

struct LevelTrace {
  double column_seconds = 0.0;
  Envelope input_db;      // dBFS
  Envelope output_db;     // dBFS
  Envelope reduction_db;  // mean per-sample reduction of a window; NaN for silent windows
};

class LevelTracer {
 public:
  inline static constexpr double kWindowSeconds = 0.01;

  // For about `frames` frames of `channels` channels, in at most `columns` columns.
  LevelTracer(int sample_rate, std::int64_t frames, int channels, int columns);

  // The next interleaved frames of the input and of the output.
  void add(std::span<const double> input, std::span<const double> output);
  // Measures the last, partial window and hands the trace over.
  LevelTrace finish();

 private:
  void close_window();

  int channels_;
  std::int64_t window_frames_;
  double frames_per_column_;
  LevelTrace trace_;
  std::int64_t frame_ = 0;         // frames added so far
  std::int64_t window_start_ = 0;  // first frame of the open window
  double input_energy_ = 0.0;
  double output_energy_ = 0.0;
  double reduction_sum_ = 0.0;
  std::int64_t reduction_count_ = 0;
};

}  // namespace tamblor::render
