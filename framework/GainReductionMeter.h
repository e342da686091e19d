#pragma once

#include <cstdint>

#include "framework/RelaxedAtomic.h"

namespace tamblor {

// The gain reduction of the latest processed block, for meters in the editor
// and in the host. The audio thread publishes the block with one store of
// its smallest amplitude gain (and one of its last sample's gain); any other
// thread reads them whenever it likes. Nothing waits and nothing allocates.
class GainReductionMeter {
 public:
  // The deepest reduction a reading reports, in decibels.
  static constexpr double kDeepestDecibels = -80.0;

  // Audio thread: the block's gains, one per sample. The smallest magnitude
  // counts; NaN gains are skipped, and a block without a number reads as no
  // reduction.
  void PublishBlock(const double* gains, std::int64_t count);
  // Audio thread: a block that went through unchanged (bypassed).
  void PublishUnity();
  // A reduction in decibels measured elsewhere (an editor that runs apart
  // from the processing hears it from the host); NaN counts as none.
  void PublishReduction(double decibels);

  // Any thread: the smallest gain of the latest block, and its largest
  // reduction in decibels, from 0 (none, or a block that only added gain)
  // down to kDeepestDecibels.
  double LowestGain() const { return lowestGain_.Load(); }
  double LargestReductionDecibels() const { return ReductionDecibels(LowestGain()); }
  // Any thread: the gain change of the latest block's last sample in
  // decibels: negative for a reduction (down to kDeepestDecibels), positive
  // for added gain, 0 for none or a gain that is not a finite number.
  double LastSampleDecibels() const;

  // A gain as a reduction in decibels, 0 ... kDeepestDecibels.
  static double ReductionDecibels(double gain);

 private:
  RelaxedAtomic<double> lowestGain_{1.0};
  RelaxedAtomic<double> lastGain_{1.0};
};

}  // namespace tamblor
