// The static gain of the effect against the exact curve, at every level from
// the threshold down to far under it: on the table once it is rebuilt, and
// on the direct path while a rebuild runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <type_traits>
#include <random>
#include <vector>

#include "ObservedTamblor.h"
#include "dsp/ExpanderCurve.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/host/StartProcessing.h"

namespace tamblor {

namespace {

using namespace vst3;

double Decibels(double gain) { return 20 * std::log10(gain); }

// The effect's curve knobs; Color 0 unless given.
struct Curve {
  double threshold, slope, maxReduction, softness = -2, color = 0, quality = 0.05;
};

std::ostream& operator<<(std::ostream& out, const Curve& curve) {
  return out << "Threshold " << curve.threshold << ", Slope " << curve.slope << ", Max reduction " << curve.maxReduction
             << ", Softness " << curve.softness << ", Color " << curve.color << ", Quality " << curve.quality;
}

// The curve of the effect's gain filter as it stands.
Ombra::ExpanderCurve ExactCurve(const ObservedTamblor& effect) {
  const auto& gain = effect.gain_filter;
  return {gain.get_ratio_factor(), gain.get_max_reduction(), gain.get_softness_factor(), gain.get_color_factor(),
          gain.get_quality_factor()};
}

// How far the table's gain may be from the exact curve at normalised level
// x. Under the 64th entry of the linear grid, the fine grid gives 0.0043 dB
// of level at most, so max(0.05 dB, (slope - 1) × 0.01 dB); above, the
// linear grid keeps its step of 1/1024, up to 0.067 dB of level, times the
// slope of the curve.
double Tolerance(double x, double slope) {
  const double levelStep = x < 1.0 / 16 ? 0.01 : std::max(0.01, 10 * std::log10(1 + 1 / (1024 * x)));
  return std::max(0.05, (slope - 1) * levelStep);
}

// A constant input whose detector settles within 0.001 dB from 0.5 dB above.
constexpr std::size_t kSettleFrames = 480;

// The effect set for static gains: no averaging, the fastest smoothing, all
// of the processed signal, no makeup; then the curve.
void SetStatic(ObservedTamblor& effect, const Curve& curve) {
  effect.Set({{kPower, 0},
              {kAttack, 1},
              {kRelease, 1},
              {kMakeupGain, 0},
              {kDryWet, 1},
              {kThreshold, curve.threshold},
              {kSlope, curve.slope},
              {kMaxReduction, curve.maxReduction},
              {kSoftness, curve.softness},
              {kColor, curve.color},
              {kQuality, curve.quality}});
}

// One settled level: the detector's normalised level at the last sample
// and the gain the effect applied there.
struct StaticGain {
  double level;
  double gain;
};

StaticGain Measure(ObservedTamblor& effect, double amplitude, double inverseThreshold) {
  const std::vector<double> output = effect.Process(std::vector<double>(kSettleFrames, amplitude));
  const double detected = effect.attack_release_filter.get_output_buffer(0)[kSettleFrames - 1];
  return {detected * inverseThreshold, output.back() / amplitude};
}

class CurveSweep : public ::testing::TestWithParam<Curve> {};

// Levels 0.5 dB apart from the threshold down to 120 dB under it.
TEST_P(CurveSweep, TableAndDirectPathFollowTheExactCurveAtEveryLevel) {
  const Curve& curve = GetParam();
  ObservedTamblor effect;
  effect.SetSampleRate(48000);
  effect.OnReset();
  SetStatic(effect, curve);
  effect.WaitForGainTable();
  const Ombra::ExpanderCurve exact = ExactCurve(effect);
  const double inverseThreshold = 1 / std::pow(10.0, curve.threshold / 10);

  std::vector<StaticGain> table;
  for (int step = 0; step <= 240; ++step) {
    table.push_back(Measure(effect, std::pow(10.0, (curve.threshold - 0.5 * step) / 20), inverseThreshold));
  }
  ASSERT_TRUE(effect.gain_filter.is_idle());

  // Quality moves the bump, which Color 0 leaves out: every change asks for
  // a rebuild of the same curve. A block that ends with a rebuild still
  // running began with it running too (only a change starts one), so it
  // was computed on the direct path from its first sample.
  ASSERT_EQ(curve.color, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool otherQuality = false;
  std::vector<StaticGain> direct;
  for (int step = 0; step <= 240; ++step) {
    const double amplitude = std::pow(10.0, (curve.threshold - 0.5 * step) / 20);
    for (;;) {
      otherQuality = !otherQuality;
      effect.Set({{kQuality, otherQuality ? 2 * curve.quality : curve.quality}});
      const StaticGain measured = Measure(effect, amplitude, inverseThreshold);
      if (!effect.gain_filter.is_idle()) {
        direct.push_back(measured);
        break;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no block began during a rebuild";
    }
  }

  for (std::size_t i = 0; i < table.size(); ++i) {
    const double x = table[i].level;
    const double tolerance = Tolerance(x, curve.slope);
    const double tableError = Decibels(table[i].gain / exact.gain(x));
    EXPECT_LE(std::abs(tableError), tolerance) << "table, " << 0.5 * static_cast<double>(i) << " dB under";
    const double directError = Decibels(direct[i].gain / exact.gain(direct[i].level));
    EXPECT_LE(std::abs(directError), 1e-9) << "direct, " << 0.5 * static_cast<double>(i) << " dB under";
    const double apart = Decibels(table[i].gain / direct[i].gain);
    EXPECT_LE(std::abs(apart), tolerance) << "paths apart, " << 0.5 * static_cast<double>(i) << " dB under";
  }
}

INSTANTIATE_TEST_SUITE_P(SlopesAndFloors, CurveSweep,
                         ::testing::Values(Curve{-20, 1.5, -60}, Curve{-20, 2, -60}, Curve{-20, 3, -60},
                                           Curve{-20, 10, -60}, Curve{-35, 1.5, -30}, Curve{-35, 2, -30},
                                           Curve{0, 3, -30}, Curve{-10, 10, -30}));

// The corners of the curve parameters' ranges, then curves with the
// parameters drawn over their whole ranges (Slope evenly in its logarithm,
// so that the gentle slopes weigh as much as the steep ones).
std::vector<Curve> CornerCurves() {
  std::vector<Curve> corners;
  for (unsigned corner = 0; corner < 64; ++corner) {
    const auto end = [&](unsigned bit, double low, double high) { return (corner >> bit) & 1 ? high : low; };
    Curve curve{end(0, -40, 0), end(1, 1.5, 100), end(2, -60, 0)};
    curve.softness = end(3, -4, 0);
    curve.color = end(4, -0.5, 0.5);
    curve.quality = end(5, 0.01, 0.2);
    corners.push_back(curve);
  }
  return corners;
}

Curve RandomCurve(std::mt19937_64& random) {
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  Curve curve{uniform(-40, 0), std::exp(uniform(std::log(1.5), std::log(100.0))), uniform(-60, 0)};
  curve.softness = uniform(-4, 0);
  curve.color = uniform(-0.5, 0.5);
  curve.quality = uniform(0.01, 0.2);
  return curve;
}

// What the property found over all its points.
struct Worst {
  double errorDecibels = 0;  // the |table - exact| in dB nearest its bound, and that bound
  double boundDecibels = 1;
  double largestDecibels = 0;  // the largest |table - exact| in dB
  int steepCells = 0;          // points where the exact curve moves by more than the bound within their cell
};

// Random curves and random levels from the threshold down to 200 dB under
// it, through the audio processor in 32-bit and 64-bit samples, the
// detector restarted for every level. Where the linear grid serves, the gain
// is the curve at its grid point, as it always was. Under it the gain is
// within the bound of the exact curve at the detector's level; or, where
// the exact curve itself moves by more than the bound within the level's
// cell (a dipped curve, Color below 0, cancelling near its zero) so that no
// grid of such cells could keep it, between the exact gains at the cell's ends.
template <class Sample>
void ExpectTableFollowsTheCurve(ObservedTamblor& effect, const Curve& curve, std::mt19937_64& random, Worst& worst) {
  effect.setActive(false);
  ASSERT_EQ(vst3::host::StartProcessing(
                effect, effect, {kRealtime, std::is_same_v<Sample, float> ? kSample32 : kSample64, 256, 48000.0}),
            kResultOk);
  const Ombra::ExpanderCurve exact = ExactCurve(effect);
  const double inverseThreshold = 1 / std::pow(10.0, curve.threshold / 10);
  for (int point = 0; point < 40; ++point) {
    const double under = std::uniform_real_distribution<double>(0, 200)(random);
    const auto amplitude = static_cast<Sample>(std::pow(10.0, (curve.threshold - under) / 20));
    effect.OnReset();
    const std::vector<Sample> output = vst3::host::ProcessMono<Sample>(effect, std::vector<Sample>(256, amplitude));
    const double x = effect.attack_release_filter.get_output_buffer(0)[255] * inverseThreshold;
    const double gain = static_cast<double>(output.back()) / static_cast<double>(amplitude);
    const double rounding = std::is_same_v<Sample, float> ? 1e-6 : 1e-12;
    if (x >= 1.0 / 16) {
      // The linear grid, as it always was: the point at or below the level.
      const double onTheGrid = exact.gain(std::floor(1024 * x) / 1024);
      EXPECT_NEAR(gain, onTheGrid, rounding * std::abs(onTheGrid)) << under << " dB under the threshold; " << curve;
      continue;
    }
    const double bound = Tolerance(x, curve.slope);
    const double error = std::abs(Decibels(gain / exact.gain(x)));
    const double halfCell = std::sqrt(1 + 1.0 / 512);
    const double lowEnd = exact.gain(x / halfCell);
    const double highEnd = exact.gain(x * halfCell);
    const bool steep = lowEnd * highEnd <= 0 || std::abs(Decibels(highEnd / lowEnd)) > bound;
    if (!steep) {
      EXPECT_LE(error, bound) << under << " dB under the threshold; " << curve;
      if (error / bound > worst.errorDecibels / worst.boundDecibels) {
        worst.errorDecibels = error;
        worst.boundDecibels = bound;
      }
      worst.largestDecibels = std::max(worst.largestDecibels, error);
      continue;
    }
    const auto [low, high] = std::minmax(lowEnd, highEnd);
    EXPECT_TRUE(gain >= low - rounding * std::abs(low) && gain <= high + rounding * std::abs(high))
        << gain << " outside [" << low << ", " << high << "] at " << under << " dB under the threshold; " << curve;
    ++worst.steepCells;
  }
}

TEST(CurveProperty, TableFollowsTheExactCurveForRandomCurvesAndLevels) {
  ObservedTamblor effect;
  host::HostApplication host;
  ASSERT_EQ(effect.initialize(&host), kResultOk);
  std::mt19937_64 random(24);
  Worst worst;
  std::vector<Curve> curves = CornerCurves();
  for (int set = 0; set < 500; ++set) curves.push_back(RandomCurve(random));
  for (std::size_t set = 0; set < curves.size() && !HasFailure(); ++set) {
    const Curve& curve = curves[set];
    SetStatic(effect, curve);
    effect.WaitForGainTable();
    ExpectTableFollowsTheCurve<double>(effect, curve, random, worst);
    ExpectTableFollowsTheCurve<float>(effect, curve, random, worst);
  }
  effect.setActive(false);
  effect.terminate();
  std::cout << "under 1/16 of the threshold: worst error " << worst.errorDecibels << " dB against a bound of "
            << worst.boundDecibels << " dB, largest " << worst.largestDecibels << " dB; " << worst.steepCells
            << " points in cells steeper than the bound\n";
}

}  // namespace

}  // namespace tamblor
