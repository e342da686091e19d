// The effect as a host runs it, for the benchmarks: at 48 kHz, the first
// factory preset recalled and its gain table built.
#pragma once

#include <cstdint>
#include <mutex>

#include "effect/Tamblor.h"

namespace tamblor {

// Blocks go through ProcessSamples under ParameterLock.
class BenchTamblor : public Tamblor {
 public:
  BenchTamblor() : Tamblor(nullptr) {
    SetSampleRate(48000.0);
    SetMaxBlockSize(4096);
    OnReset();
    RecallPreset(0);
    while (!gain_filter.is_idle()) gain_filter.wait_for_rebuild();
  }
  // The plug-in's own process stays callable beside this one.
  using Tamblor::process;
  void process(const double* input, double* output, std::int64_t frames) {
    std::lock_guard lock(ParameterLock());
    ProcessSamples(&input, &output, static_cast<std::int32_t>(frames));
  }
};

// Blocks go through the effect's chain alone, as the effect wires it, without
// the plug-in base around it.
class BenchChain : public BenchTamblor {
 public:
  // The plug-in's own process stays callable beside this one.
  using Tamblor::process;
  void process(const double* input, double* output, std::int64_t frames) {
    input_filter.set_array(input, frames);
    output_filter.set_array(output, frames);
    output_filter.process(frames);
  }
};

}  // namespace tamblor
