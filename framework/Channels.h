#pragma once

#include <vector>

namespace tamblor {

// The binding of one input channel: its entry in the input arrays table that
// the effect receives, and a scratch buffer for converted or missing samples.
struct InputChannel {
  bool connected = false;
  const double** entry = nullptr;
  std::vector<double> scratch;
};

// The binding of one output channel; floatDestination is the host's 32-bit
// array that the scratch buffer is converted into after the block.
struct OutputChannel {
  bool connected = false;
  double** entry = nullptr;
  float* floatDestination = nullptr;
  std::vector<double> scratch;
};

}  // namespace tamblor
