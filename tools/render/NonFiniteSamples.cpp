/*
 * Overwrites NaN and infinite samples in the caller's own buffer; an empty span gives 0.
 */
#include "tools/render/NonFiniteSamples.h"

#include <cmath>

namespace tamblor::render {

std::int64_t zero_non_finite(std::span<double> samples) {
  std::int64_t count = 0;
  for (double& sample : samples) {
    if (std::isfinite(sample)) continue;
    sample = 0.0;
    ++count;
  }
  return count;
}

}  // namespace tamblor::render
