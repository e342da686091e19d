#pragma once

namespace tamblor {

// The peak-hold mark of a reduction meter, in decibels (0 or below): a
// reduction deeper than the mark takes it at once; the mark then stays for
// kHoldSeconds and afterwards rises towards 0 dB at kRiseDecibelsPerSecond
// until it meets the reduction of the moment, which holds it again.
class PeakHold {
 public:
  static constexpr double kHoldSeconds = 1.0;
  static constexpr double kRiseDecibelsPerSecond = 20.0;

  // The reduction at a time in seconds of a steady clock; times never go back.
  void Update(double reduction, double seconds);
  double Mark() const { return mark_; }

 private:
  double mark_ = 0.0;
  double held_ = 0.0;       // the reduction that took the mark
  double heldSince_ = 0.0;  // when it took it
};

}  // namespace tamblor
