#pragma once

#include <cfloat>
#include <cmath>

namespace Ombra
{
  /// Replaces a subnormal value by a zero of the same sign and returns every
  /// other value (normal, zero, infinite, NaN) unchanged.
  ///
  /// The recursions of the detector decay geometrically during silence and
  /// would otherwise settle on subnormal values, where every further step
  /// runs the processor's slow path. Flushing only changes values below
  /// DBL_MIN: a computation that meets no subnormal value is bit-identical.
  /// Once a state has been flushed, a later step `a + f * state` differs only
  /// if `f * state` reaches half an ulp of `a`, that is only for results
  /// below 2^-969, a power many hundred decibels under anything audible.
  inline double flush_subnormal(double value)
  {
    // Zeros pass through the untaken branch too: in silence the state is
    // an exact zero, and the branch then costs the recursion nothing.
    if (std::fabs(value) < DBL_MIN && value != 0) [[unlikely]]
    {
      return std::copysign(0.0, value);
    }
    return value;
  }
}
