#pragma once

#include <cstdint>

namespace tamblor {

// The host's transport and musical position at the last processed block.
struct TransportInfo {
  double tempo = 0.0;
  double samplePosition = 0.0;
  double quarterNotePosition = 0.0;
  double lastBarPosition = 0.0;
  double cycleStart = 0.0;
  double cycleEnd = 0.0;
  std::int32_t numerator = 0;
  std::int32_t denominator = 0;
  bool transportRunning = false;
  bool cycleActive = false;
};

}  // namespace tamblor
