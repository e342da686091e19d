// Numbers a hostile or buggy host passes: a table of the troublesome ones
// (zero, negative, NaN, infinite, tiny, huge) or any bit pattern.
#pragma once

#include <cmath>
#include <limits>

#include "tests/fuzz/ByteSource.h"

namespace tamblor::fuzz {

// A sample rate: the usual ones, the ones a plug-in must refuse, any double.
inline double OddRate(ByteSource& in) {
  const double rates[] = {44100.0,      48000.0,
                          0.0,          -48000.0,
                          std::nan(""), std::numeric_limits<double>::infinity(),
                          1.0,          0.5,
                          1e-300,       8000.0,
                          192000.0,     1e7,
                          2147483647.0, 2147483648.0,
                          1e300,        std::numeric_limits<double>::denorm_min()};
  return in.flag() ? in.pick(rates) : in.raw<double>();
}

// A parameter value, normalized or plain: the ends, beyond them, NaN, infinite, any double.
inline double AnyValue(ByteSource& in) {
  const double values[] = {0.0, 0.5, 1.0, -1.0, 2.0, std::nan(""), std::numeric_limits<double>::infinity(), -1e300};
  return in.flag() ? in.pick(values) : in.raw<double>();
}

}  // namespace tamblor::fuzz
