/*
 * Tells from a probe's output whether the gain table is in use, and repeats the probe until it is
 * or time runs out.
 */
#include "GainTableWait.h"

#include <thread>

namespace tamblor {

bool ServedByTable(const std::vector<double>& probeOutput) {
  std::size_t changes = 0;
  for (std::size_t i = 1; i < probeOutput.size(); ++i) changes += probeOutput[i] != probeOutput[i - 1] ? 1 : 0;
  // Fewer than one change per eight samples: in 512 samples, 63 pass and 64 do not.
  return probeOutput.size() > 1 && changes * 8 < probeOutput.size();
}

bool WaitForGainTable(const std::function<std::vector<double>()>& restartAndProbe, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ServedByTable(restartAndProbe())) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace tamblor
