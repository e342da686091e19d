/*
 * Gathers the smallest gain over a block's pieces and converts it to decibels once, at the end.
 */
#include "framework/HostReductionOutput.h"

namespace tamblor {

HostReductionOutput::HostReductionOutput() {
  description_.ConfigureDouble("Gain Reduction", 0.0, GainReductionMeter::kDeepestDecibels, 0.0, 0.1, "dB");
}

void HostReductionOutput::TakePiece(const GainReductionMeter& meter) {
  const double gain = meter.LowestGain();
  if (gain < lowestGain_) lowestGain_ = gain;
}

// Pieces of 0.8 and 0.5 give about -6.02 dB.
void HostReductionOutput::EndBlock() { description_.SetClamped(GainReductionMeter::ReductionDecibels(lowestGain_)); }

}  // namespace tamblor
