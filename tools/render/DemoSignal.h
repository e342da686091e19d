// The demo input: decaying tone bursts over a quiet noise floor, so that a
// downward expander has both loud notes and soft tails to work on.
#pragma once

#include <vector>

namespace tamblor::render {

inline constexpr int kDemoSampleRate = 48000;

// Eight seconds at kDemoSampleRate; the same samples on every run.
std::vector<double> synthesize_demo();

}  // namespace tamblor::render
