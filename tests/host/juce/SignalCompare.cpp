/*
 * Measures two signals against each other sample by sample. Both public functions hand Compare a
 * rule that gives the allowed difference for a wanted sample, and Describe turns the result into
 * text for a log line.
 */
#include "SignalCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tamblor {

namespace {

template <typename Allowance>
SignalDifference Compare(const std::vector<double>& seen, const std::vector<double>& wanted, Allowance allowance) {
  SignalDifference result;
  result.within = seen.size() == wanted.size();
  // Signals of different length are outside from the start, at the shorter length: 100 samples
  // against 90 report sample 90, and the loop leaves that alone.
  result.firstOutside = std::min(seen.size(), wanted.size());
  for (std::size_t i = 0; i < seen.size() && i < wanted.size(); ++i) {
    const double difference = std::abs(seen[i] - wanted[i]);
    result.largest = std::max(result.largest, difference);
    // Written as a negated <= so that a NaN difference counts as outside.
    if (!(difference <= allowance(wanted[i])) && result.within) {
      result.within = false;
      result.firstOutside = i;
    }
  }
  return result;
}

}  // namespace

std::string SignalDifference::Describe() const {
  char number[32];
  std::snprintf(number, sizeof number, "%.3g", largest);
  std::string text = std::string("largest difference ") + number;
  if (!within) text += ", first outside at sample " + std::to_string(firstOutside);
  return text;
}

SignalDifference CompareExactly(const std::vector<double>& seen, const std::vector<double>& wanted) {
  return Compare(seen, wanted, [](double) { return 0.0; });
}

SignalDifference CompareAsFloat(const std::vector<double>& seen, const std::vector<double>& wanted) {
  return Compare(seen, wanted, [](double sample) {
    // The allowance scales with the sample, about 6e-8 for 0.5. The smallest float keeps it above
    // zero for a wanted 0.
    return std::max(std::abs(sample) * double{std::numeric_limits<float>::epsilon()},
                    double{std::numeric_limits<float>::denorm_min()});
  });
}

}  // namespace tamblor
