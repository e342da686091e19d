#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"

namespace tamblor {

// The effect with its chain open for reading, plus the calls a host makes.
class ObservedTamblor : public Tamblor {
 public:
  // With its first gain table, which the workers build: every block of a
  // test then comes from the table, whenever the workers get to it.
  explicit ObservedTamblor(TamblorLayout layout = TamblorLayout::kMono) : Tamblor(nullptr, layout) {
    WaitForGainTable();
  }

  using Tamblor::apply_gain_filter;
  using Tamblor::attack_release_filter;
  using Tamblor::dry_wet_filter;
  using Tamblor::gain_filter;
  using Tamblor::input_filter;
  using Tamblor::linked_power_filter;
  using Tamblor::output_filter;
  using Tamblor::power_filter;
  using Tamblor::volume_filter;

  // Sets plain values as a stored state would, each followed by its change.
  void Set(std::initializer_list<std::pair<int, double>> values) {
    for (const auto& [index, value] : values) {
      Parameter(index)->SetClamped(value);
      OnParameterChange(index);
    }
  }

  // Waits until the gain table matches the curve again.
  void WaitForGainTable() {
    while (!gain_filter.is_idle()) gain_filter.wait_for_rebuild();
  }

  // One mono block through ProcessSamples.
  std::vector<double> Process(const std::vector<double>& input) {
    std::vector<double> output(input.size(), 0.0);
    const double* inputs[1] = {input.data()};
    double* outputs[1] = {output.data()};
    ProcessSamples(inputs, outputs, static_cast<std::int32_t>(input.size()));
    return output;
  }

  // One stereo block through ProcessSamples: the left and right outputs.
  std::array<std::vector<double>, 2> Process(const std::vector<double>& left, const std::vector<double>& right) {
    std::array<std::vector<double>, 2> output{std::vector<double>(left.size()), std::vector<double>(left.size())};
    const double* inputs[2] = {left.data(), right.data()};
    double* outputs[2] = {output[0].data(), output[1].data()};
    ProcessSamples(inputs, outputs, static_cast<std::int32_t>(left.size()));
    return output;
  }
};

// exp(-1000 / (milliseconds * rate)), written out for the expectations.
inline double ExpectedTimeFactor(double milliseconds, double rate) { return std::exp(-1000.0 / (milliseconds * rate)); }

// A test signal: a tone whose level falls from 0 dB to about -70 dB in
// steps, with a short silence in the middle.
inline std::vector<double> SteppedTone(std::size_t frames, double rate) {
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double level = std::pow(10.0, -0.5 * static_cast<double>((i * 8) / frames));
    const bool silent = i > frames / 2 && i < frames / 2 + 64;
    samples[i] = silent ? 0.0 : level * std::sin(2.0 * 3.14159265358979 * 440.0 * t);
  }
  return samples;
}

}  // namespace tamblor
