// One process call built from fuzzer input: sample size, frame count (0 and
// beyond the maximum of the setup included), bus layouts with missing lists
// and null channels, samples, parameter queues with any identifier and value,
// and an optional process context.
#pragma once

#include <cstdint>

#include "tests/fuzz/ByteSource.h"
#include "vst3/abi/AudioProcessor.h"

namespace tamblor::fuzz {

class FuzzedBlocks {
 public:
  // maxBlock is the maximum the instance was set up with.
  explicit FuzzedBlocks(std::int32_t maxBlock) : maxBlock_(maxBlock) {}

  // Runs one block. When every sample the instance has heard since the last
  // reset was finite and of sane size, every sample written to a given output
  // channel must be finite: outputs start as NaN, so a sample left unwritten
  // counts as a failure too. With checkOutput false only the answer is checked.
  void Run(vst3::IAudioProcessor& processor, ByteSource& in, bool checkOutput = true);

  // The instance was reset (setupProcessing): its detector forgot the past.
  void Reset() { heardOnlySaneInput_ = true; }

 private:
  std::int32_t maxBlock_;
  bool heardOnlySaneInput_ = true;
};

}  // namespace tamblor::fuzz
