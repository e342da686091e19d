#pragma once

#include <cstdint>

#include "framework/RelaxedAtomic.h"

namespace tamblor {

// The gain reduction of the latest processed block, for meters in the editor
// and in the host. The audio thread publishes one number per block, the
// smallest amplitude gain of the block, with one store; any other thread
// reads it whenever it likes. Nothing waits and nothing allocates.
class GainReductionMeter {
 public:
  // The deepest reduction a reading reports, in decibels.
  static constexpr double kDeepestDecibels = -80.0;

  // Audio thread: the block's gains, one per sample. The smallest magnitude
  // counts; NaN gains are skipped, and a block without a number reads as no
  // reduction.
  void PublishBlock(const double* gains, std::int64_t count);
  // Audio thread: a block that went through unchanged (bypassed).
  void PublishUnity() { lowestGain_.Store(1.0); }

  // Any thread: the largest reduction of the latest block in decibels, from
  // 0 (none, or a block that only added gain) down to kDeepestDecibels.
  double LargestReductionDecibels() const;

 private:
  RelaxedAtomic<double> lowestGain_{1.0};
};

}  // namespace tamblor
