// Levels of a signal and the gain the plug-in applied to it, gathered block by
// block.
#pragma once

#include <cstdint>
#include <span>

namespace tamblor::render {

struct Level {
  double peak_dbfs;
  double rms_dbfs;
};

class LevelMeter {
 public:
  void add(std::span<const double> samples);
  Level level() const;
  std::int64_t samples() const { return count_; }

 private:
  double peak_ = 0.0;
  double energy_ = 0.0;
  std::int64_t count_ = 0;
};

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

class ReductionMeter {
 public:
  // Matching samples of the input and the output.
  void add(std::span<const double> input, std::span<const double> output);
  GainReduction reduction() const;

 private:
  double largest_ = 0.0;
  double sum_ = 0.0;
  std::int64_t count_ = 0;
};

}  // namespace tamblor::render
