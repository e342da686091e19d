#pragma once

#include "framework/GainReductionMeter.h"
#include "framework/IParam.h"

namespace tamblor {

// The gain reduction as hosts see it: one read-only output that comes after
// the effect's own parameters (neither automatable nor in the state), in
// decibels from 0 down to -80, carrying the largest reduction of each host
// block, all of its pieces together when the adapter processes it in pieces.
// Each format translates it: a parameter the block's output changes write, or
// an output control port.
class HostReductionOutput {
 public:
  HostReductionOutput();

  // Its name, unit, range, normalized mapping and texts, as a parameter
  // describes them; its value is the latest block's reduction. Any thread
  // reads it without a lock.
  const IParam& Description() const { return description_; }

  // Audio thread, under ParameterLock: a host block begins; each piece of it
  // is processed; the block ends, which makes its reduction the output's value.
  void BeginBlock() { lowestGain_ = 1.0; }
  void TakePiece(const GainReductionMeter& meter);
  void EndBlock();

  // Any thread: the latest block's reduction in decibels.
  double Decibels() const { return description_.Value(); }

 private:
  IParam description_;
  double lowestGain_ = 1.0;  // of the block's pieces so far
};

}  // namespace tamblor
