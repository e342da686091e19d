// Sample rates a host may announce, with whether the plug-in can run at
// them: at least one sample per second and within the filters' 32-bit rates.
#pragma once

#include <limits>

namespace tamblor::testing {

struct HostRate {
  double rate;
  bool runnable;
};

inline constexpr HostRate kHostRates[] = {
    {48000.0, true},
    {1.0, true},
    {2147483647.0, true},
    {0.5, false},
    {1e-300, false},
    {0.0, false},
    {-48000.0, false},
    {2147483648.0, false},
    {1e12, false},
    {1e300, false},
    {std::numeric_limits<double>::infinity(), false},
    {std::numeric_limits<double>::quiet_NaN(), false},
};

}  // namespace tamblor::testing
