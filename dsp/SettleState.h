#pragma once

#include <cfloat>
#include <cmath>

namespace Ombra {
/// The next state of a detector recursion: a subnormal value becomes a
/// zero of the same sign, a non-finite one (NaN, an infinity, a square that
/// overflowed) restarts the recursion from 0, and every other value (normal
/// or zero) is returned unchanged.
///
/// The recursions of the detector decay geometrically during silence and
/// would otherwise settle on subnormal values, where every further step
/// runs the processor's slow path. Flushing only changes values below
/// DBL_MIN: a computation that meets no subnormal value is bit-identical.
/// Once a state has been flushed, a later step `a + f * state` differs only
/// if `f * state` reaches half an ulp of `a`, that is only for results
/// below 2^-969, a power many hundred decibels under anything audible.
///
/// A recursion never leaves a non-finite state on its own, so without the
/// restart one bad input sample would hold the detector there for good.
inline double settle_state(double value) {
  // Zeros pass through the untaken branch too: in silence the state is
  // an exact zero, and the branch then costs the recursion nothing.
  // The builtin, not std::fabs: MinGW's 32-bit math.h defines fabs with
  // x87 code, which sends the value through memory on the recursion's path.
  const double magnitude = __builtin_fabs(value);
  if (!(magnitude >= DBL_MIN && magnitude <= DBL_MAX) && value != 0) [[unlikely]] {
    // A subnormal times zero is the zero of its sign (std::copysign would do
    // the same through the value's bits, which on a 32-bit target keeps the
    // state in memory on every step, the fast path's included).
    return magnitude < DBL_MIN ? value * 0.0 : 0.0;
  }
  return value;
}
}  // namespace Ombra
