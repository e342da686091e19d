// The factory presets for particular material, each chosen by a host through
// the built module's preset selector and run on a small synthetic take of
// the material it is for: what it is to keep stays as it was, what it is to
// lower goes down by what the preset promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/BuiltModule.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor {
namespace {

constexpr double kRate = 48000;
constexpr std::int32_t kBlock = 512;
constexpr vst3::ParamID kPresetId = 0x70727374;
constexpr int kPresetCount = 6;

using Signal = std::vector<double>;

// A stretch of a take, in seconds.
struct Span {
  double start, end;
};

double Amplitude(double decibels) { return std::pow(10.0, decibels / 20.0); }

double RmsDb(const Signal& signal, Span span) {
  const auto first = static_cast<std::size_t>(span.start * kRate), last = static_cast<std::size_t>(span.end * kRate);
  double energy = 0;
  for (std::size_t i = first; i < last; ++i) energy += signal[i] * signal[i];
  return 10 * std::log10(energy / double(last - first));
}

// Uniform noise from a fixed seed, scaled to an RMS level.
Signal Noise(double seconds, double rmsDb, std::uint32_t seed) {
  Signal noise(static_cast<std::size_t>(seconds * kRate));
  for (double& sample : noise) {
    seed = seed * 1664525u + 1013904223u;
    sample = Amplitude(rmsDb) * std::sqrt(3.0) * (seed / 2147483648.0 - 1.0);
  }
  return noise;
}

// Adds `sound(t)` for t from 0 to `seconds` at `start`.
void Place(Signal& take, double start, double seconds, const std::function<double(double)>& sound) {
  const auto first = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate) && first + i < take.size(); ++i)
    take[first + i] += sound(double(i) / kRate);
}

// A spoken line as a voice's syllables: a 140 Hz buzz with its harmonics,
// five syllables of 200 ms, the loudest reaching `peakDb`.
std::function<double(double)> Line(double peakDb) {
  return [peakDb](double t) {
    const double syllable = std::sin(std::numbers::pi * std::fmod(t, 0.2) / 0.2);
    double buzz = 0;
    for (int harmonic = 1; harmonic <= 8; ++harmonic)
      buzz += std::sin(2 * std::numbers::pi * 140 * harmonic * t) / harmonic;
    const double stress = 1.0 - 0.15 * std::floor(t / 0.2);  // each syllable a little softer
    return Amplitude(peakDb) * 0.5 * stress * syllable * syllable * buzz;
  };
}

// A drum hit: a decaying tone with a share of decaying noise, from a seed.
std::function<double(double)> Hit(double peakDb, double toneHz, double toneDecay, double noiseShare,
                                  std::uint32_t seed) {
  return [=, noise = Noise(0.5, 0.0, seed)](double t) {
    const double tone = std::sin(2 * std::numbers::pi * toneHz * t) * std::exp(-t * toneDecay);
    const double rattle = noise[std::min(noise.size() - 1, static_cast<std::size_t>(t * kRate))] * std::exp(-t * 25);
    return Amplitude(peakDb) * ((1 - noiseShare) * tone + noiseShare * 0.5 * rattle);
  };
}

// A hi-hat: bright noise (a first difference) dying within 80 ms.
std::function<double(double)> Hat(double peakDb, std::uint32_t seed) {
  return [=, noise = Noise(0.1, 0.0, seed)](double t) {
    const auto i = std::min(noise.size() - 1, static_cast<std::size_t>(t * kRate));
    return Amplitude(peakDb) * 0.3 * (noise[i] - noise[i == 0 ? 0 : i - 1]) * std::exp(-t * 60);
  };
}

struct Take {
  Signal samples;
  std::vector<Span> kept;     // what the preset is to leave as it was
  std::vector<Span> lowered;  // what it is to lower
};

// Lines of speech with pauses between them over a steady room noise.
Take SpeechOverRoom(double roomDb) {
  Take take{Noise(7.5, roomDb, 7), {}, {}};
  for (double start = 0.5; start < 7; start += 2.2) {
    Place(take.samples, start, 1.0, Line(-4));
    take.kept.push_back({start, start + 1.0});
    take.lowered.push_back({start + 1.35, start + 2.15});
  }
  return take;
}

// A snare on every second beat at 120 BPM with the hi-hat's eighths leaking in 24 dB lower.
Take SnareWithHatBleed() {
  Take take{Noise(4.5, -70, 11), {}, {}};
  for (int eighth = 0; eighth < 32; ++eighth) {
    const double start = 0.25 + eighth * 0.25 / 2;
    Place(take.samples, start, 0.1, Hat(-28, 100u + eighth));
    if (eighth % 8 == 2 || eighth % 8 == 6) {
      Place(take.samples, start, 0.4, Hit(-4, 190, 30, 0.7, 200u + eighth));
      take.kept.push_back({start, start + 0.12});
    } else if (eighth % 8 == 0 || eighth % 8 == 4) {
      take.lowered.push_back({start, start + 0.08});
    }
  }
  return take;
}

// Floor-tom hits with the rest of the kit and the room bleeding in at -42 dBFS.
Take TomsOverBleed() {
  Take take{Noise(6, -42, 13), {}, {}};
  for (int n = 0; n < 7; ++n) {
    const double start = 0.5 + n * 0.75;
    Place(take.samples, start, 0.45, Hit(-6 - 3 * (n % 3), 95, 9, 0.25, 300u + n));
    take.kept.push_back({start, start + 0.15});
    take.lowered.push_back({start + 0.5, start + 0.7});
  }
  return take;
}

// The take through an instance of the built module with factory preset
// `slot` chosen by the host in the first block.
Signal Rendered(int slot, const Signal& input) {
  built::TamblorInstance instance;
  instance.StartAsHostDoes(vst3::kSample64, kBlock, kRate);
  Signal output;
  for (std::size_t at = 0; at < input.size(); at += kBlock) {
    vst3::host::ParameterChanges select;
    if (at == 0) select.add(kPresetId, 0, (slot + 0.5) / kPresetCount);
    const Signal block(input.begin() + std::ptrdiff_t(at),
                       input.begin() + std::ptrdiff_t(std::min(input.size(), at + kBlock)));
    const Signal processed = vst3::host::ProcessMono(*instance.processor, block, &select);
    output.insert(output.end(), processed.begin(), processed.end());
  }
  return output;
}

struct Job {
  const char* preset;
  int slot;
  std::function<Take()> material;
  double keptWithin;                 // dB either way, for every kept span
  double loweredLeast, loweredMost;  // dB, for every lowered span
  double largestReduction;           // dB, of any sample louder than -120 dBFS
};

void PrintTo(const Job& job, std::ostream* out) { *out << job.preset; }

class FactoryPresetJob : public testing::TestWithParam<Job> {};

TEST_P(FactoryPresetJob, KeepsWhatItIsForAndLowersTheRest) {
  const Job& job = GetParam();
  const Take take = job.material();
  const Signal output = Rendered(job.slot, take.samples);
  ASSERT_EQ(output.size(), take.samples.size());
  for (const Span& span : take.kept)
    EXPECT_NEAR(RmsDb(output, span), RmsDb(take.samples, span), job.keptWithin) << "kept at " << span.start << " s";
  for (const Span& span : take.lowered) {
    const double lowered = RmsDb(take.samples, span) - RmsDb(output, span);
    EXPECT_GE(lowered, job.loweredLeast) << "lowered at " << span.start << " s";
    EXPECT_LE(lowered, job.loweredMost) << "lowered at " << span.start << " s";
  }
  double largest = 0;
  for (std::size_t i = 0; i < output.size(); ++i)
    if (std::abs(take.samples[i]) > 1e-6)
      largest = std::max(largest, 20 * std::log10(std::abs(take.samples[i] / output[i])));
  EXPECT_LE(largest, job.largestReduction);
}

// The lowered ranges are those the presets were chosen for on their full
// takes (tools/presets/preset-material.py), with a margin for the simpler material.
INSTANTIATE_TEST_SUITE_P(
    Presets, FactoryPresetJob,
    testing::Values(Job{"DialogueNoiseFloor", 2, [] { return SpeechOverRoom(-60); }, 0.5, 20, 25, 24.05},
                    Job{"DrumBleed", 3, SnareWithHatBleed, 0.5, 20, 30.05, 30.05},
                    Job{"GentleExpansion", 4, [] { return SpeechOverRoom(-50); }, 0.5, 6, 12.05, 12.05},
                    Job{"TightGate", 5, TomsOverBleed, 0.5, 45, 50.05, 50.05}),
    [](const testing::TestParamInfo<Job>& info) { return std::string(info.param.preset); });

}  // namespace
}  // namespace tamblor
