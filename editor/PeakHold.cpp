#include "editor/PeakHold.h"

namespace tamblor {

void PeakHold::Update(double reduction, double seconds) {
  if (!(reduction <= 0.0)) reduction = 0.0;  // added gain or no number: no reduction
  const double released = seconds - heldSince_ - kHoldSeconds;
  const double rising = released > 0.0 ? held_ + released * kRiseDecibelsPerSecond : held_;
  if (reduction <= rising) {
    mark_ = held_ = reduction;
    heldSince_ = seconds;
  } else {
    mark_ = rising;
  }
}

}  // namespace tamblor
