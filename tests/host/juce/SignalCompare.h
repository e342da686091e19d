#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tamblor {

// How far one signal is from another: the largest sample difference and the
// first sample that exceeds the allowance.
struct SignalDifference {
  bool within = false;
  double largest = 0.0;
  std::size_t firstOutside = 0;
  std::string Describe() const;
};

// Sample for sample equality.
SignalDifference CompareExactly(const std::vector<double>& seen, const std::vector<double>& wanted);
// Equality up to the rounding of each wanted sample to a float.
SignalDifference CompareAsFloat(const std::vector<double>& seen, const std::vector<double>& wanted);

}  // namespace tamblor
