// Properties over many random parameter sets: the stored state is a fixed
// point of getState and setState, and finite input gives finite output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tests/effect/ObservedTamblor.h"
#include "tests/fuzz/ModuleInstance.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor {

namespace {

using namespace tamblor::fuzz;

// A normalized value as hosts send them: anywhere in [0, 1], often an end.
double HostValue(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0:
      return 0.0;
    case 1:
      return 1.0;
    default:
      return std::uniform_real_distribution<double>(0.0, 1.0)(random);
  }
}

// getState of the edited instance, setState into another, getState there:
// the same bytes. The receiving instance is reused, which the property
// allows: a whole state replaces everything a state holds.
TEST(StateProperty, RoundTripKeepsEveryByte) {
  ModuleInstance edited, restored;
  edited.StartAsHostDoes(kSample64, 64);
  restored.StartAsHostDoes(kSample64, 64);
  std::mt19937_64 random(7);
  for (int set = 0; set < 100000; ++set) {
    for (ParamID id = 0; id < kParameterCount; ++id) edited.controller->setParamNormalized(id, HostValue(random));
    if (set % 16 == 0) {
      host::ParameterChanges bypass;
      bypass.add(kBypassId, 0, static_cast<double>(random() % 2));
      ProcessMono<double>(*edited.processor, {}, &bypass);
    }
    const std::vector<unsigned char> state = edited.State();
    ASSERT_EQ(state.size(), static_cast<std::size_t>(kStateSize));
    ASSERT_EQ(restored.Restore(state), kResultOk);
    ASSERT_EQ(restored.State(), state) << "parameter set " << set;
  }
}

// Plain values for one parameter set: the corners of the parameter space
// and random points inside it.
std::vector<std::vector<double>> ParameterSets(ObservedTamblor& effect) {
  std::vector<std::vector<double>> sets;
  for (unsigned corner = 0; corner < (1u << kTamblorParameterCount); ++corner) {
    std::vector<double> values;
    for (int p = 0; p < kTamblorParameterCount; ++p)
      values.push_back((corner >> p) & 1 ? effect.Parameter(p)->Maximum() : effect.Parameter(p)->Minimum());
    sets.push_back(values);
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 2000; ++i) {
    std::vector<double> values;
    for (int p = 0; p < kTamblorParameterCount; ++p)
      values.push_back(std::uniform_real_distribution<double>(effect.Parameter(p)->Minimum(),
                                                              effect.Parameter(p)->Maximum())(random));
    sets.push_back(values);
  }
  return sets;
}

// Finite signals of every kind a host may pass: silence, a full-scale tone,
// noise far above full scale, lone impulses, subnormal values.
std::vector<std::vector<double>> Signals(std::size_t frames) {
  std::vector<std::vector<double>> signals(5, std::vector<double>(frames, 0.0));
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> noise(-1e3, 1e3);
  for (std::size_t i = 0; i < frames; ++i) {
    signals[1][i] = std::sin(0.07 * static_cast<double>(i));
    signals[2][i] = noise(random);
    signals[3][i] = i % 97 == 0 ? 1e6 : 0.0;
    signals[4][i] = (i % 2 == 0 ? 1.0 : -1.0) * 4.9e-320;
  }
  return signals;
}

// Whatever the parameters, through the adapter's process, both while the
// curve is evaluated directly (right after the change) and once the table
// serves it.
TEST(OutputProperty, FiniteInputGivesFiniteOutput) {
  ObservedTamblor effect;
  host::HostApplication host;
  ASSERT_EQ(effect.initialize(&host), kResultOk);
  ProcessSetup setup64{kRealtime, kSample64, 256, 48000.0};
  ProcessSetup setup32{kRealtime, kSample32, 256, 48000.0};
  const auto signals = Signals(256);
  const auto sets = ParameterSets(effect);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    for (int p = 0; p < kTamblorParameterCount; ++p) effect.Set({{p, sets[s][static_cast<std::size_t>(p)]}});
    if (s % 64 == 0) effect.WaitForGainTable();
    for (std::size_t k = 0; k < signals.size(); ++k) {
      ASSERT_EQ(effect.setupProcessing(setup64), kResultOk);
      for (const double y : ProcessMono<double>(effect, signals[k]))
        ASSERT_TRUE(std::isfinite(y)) << "parameter set " << s << ", signal " << k;
      ASSERT_EQ(effect.setupProcessing(setup32), kResultOk);
      const std::vector<float> single(signals[k].begin(), signals[k].end());
      for (const float y : ProcessMono<float>(effect, single))
        ASSERT_TRUE(std::isfinite(y)) << "32-bit, parameter set " << s << ", signal " << k;
    }
  }
  effect.terminate();
}

}  // namespace

}  // namespace tamblor
