/*
 * Synthesizes the demo by summing, for each sample, low-passed noise and every entry of the burst
 * table. Each burst computes its value directly from the time since its start, so only the noise
 * carries state from one sample to the next and must be generated in order.
 */
#include "tools/render/DemoSignal.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>

namespace tamblor::render {
namespace {

struct Burst {
  double start_seconds;
  double frequency;
  double peak_dbfs;
  double decay_db_per_second;
};

// A short phrase: loud and soft notes, quick and slow decays.
constexpr Burst kBursts[] = {
    {0.25, 220.00, -1.0, 30.0},  {1.25, 261.63, -6.0, 45.0}, {2.00, 329.63, -12.0, 60.0}, {2.75, 440.00, -3.0, 25.0},
    {4.00, 392.00, -18.0, 40.0}, {4.75, 329.63, -9.0, 35.0}, {5.50, 293.66, -24.0, 50.0}, {6.25, 220.00, -2.0, 20.0},
};
constexpr double kLengthSeconds = 8.0;
constexpr double kAttackSeconds = 0.004;
constexpr int kHarmonics = 6;
constexpr double kNoiseFloorDbfs = -54.0;
constexpr double kInaudibleDb = 150.0;

double from_db(double db) { return std::pow(10.0, db / 20.0); }

// A fixed generator, so the demo is identical everywhere.
class NoiseSource {
 public:
  // A xorshift step, whose state must never be zero or it would stay there. Dropping 11 bits
  // leaves 53, which a double holds exactly; scaling maps them to -1 up to but not including 1.
  double next_uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53 * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

double burst_sample(const Burst& burst, double t) {
  // Zero before the start and once the fundamental has decayed by 150 dB: at 30 dB per second,
  // after 5 seconds.
  if (t < 0.0 || burst.decay_db_per_second * t > kInaudibleDb) return 0.0;
  const double attack = std::min(1.0, t / kAttackSeconds);
  double sum = 0.0;
  double norm = 0.0;
  for (int k = 1; k <= kHarmonics; ++k) {
    // Upper partials fade faster, as in a plucked string.
    const double decay_db = burst.decay_db_per_second * (1.0 + 0.35 * (k - 1)) * t;
    sum += from_db(-decay_db) / k * std::sin(2.0 * std::numbers::pi * burst.frequency * k * t);
    norm += 1.0 / k;
  }
  // norm is the sum of the partials' weights, 2.45 for six, so the burst cannot exceed its stated
  // peak.
  return from_db(burst.peak_dbfs) * attack * sum / norm;
}

}  // namespace

std::vector<double> synthesize_demo() {
  const auto length = static_cast<std::size_t>(kLengthSeconds * kDemoSampleRate);
  std::vector<double> samples(length);
  NoiseSource noise;
  // One-pole low-pass over white noise: a soft hiss rather than a harsh one.
  double hiss = 0.0;
  const double uniform_rms = 1.0 / std::sqrt(3.0);
  const double pole = 0.9;
  // The RMS of white noise after this filter: about 0.577 * 0.1 / 0.436 = 0.132. Dividing by it
  // puts the hiss at the wanted floor, so a changed pole keeps the level.
  const double lowpass_rms = uniform_rms * (1.0 - pole) / std::sqrt(1.0 - pole * pole);
  const double noise_gain = from_db(kNoiseFloorDbfs) / lowpass_rms;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kDemoSampleRate;
    hiss = pole * hiss + (1.0 - pole) * noise.next_uniform();
    double sample = noise_gain * hiss;
    for (const Burst& burst : kBursts) sample += burst_sample(burst, t - burst.start_seconds);
    samples[i] = sample;
  }
  return samples;
}

}  // namespace tamblor::render
