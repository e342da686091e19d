#pragma once

#include <cmath>

namespace Ombra::testing {
/// The normalised level whose gain the effect's table (262144 linear
/// entries, 1024 per unit of level) serves for the normalised level `x`,
/// written out from the two grids rather than from the bits of `x`: on the
/// linear grid the point at or below `x`; under 1/16, the geometric centre
/// of the cell of `x` among 512 cells of equal ratio per octave; under the
/// 48 octaves of those cells, 0.
inline double table_grid_level(double x) {
  constexpr double resolution = 1024;
  constexpr double entries = 262144;
  constexpr double fine_top = 1.0 / 16;
  constexpr int cells_per_octave = 512;
  constexpr int lowest_octave = -4 - 48;
  if (x > 0 && x < fine_top) {
    int exponent = 0;
    const double mantissa = std::frexp(x, &exponent);  // x = mantissa 2^exponent, mantissa in [0.5, 1)
    if (exponent - 1 < lowest_octave) {
      return 0;
    }
    const double cell = std::floor((2 * mantissa - 1) * cells_per_octave);
    return std::ldexp(std::sqrt((cells_per_octave + cell) * (cells_per_octave + cell + 1)) / cells_per_octave,
                      exponent - 1);
  }
  const double position = resolution * x;
  double entry = entries - 1;
  if (position >= 0 && position < entries) {
    entry = std::trunc(position);
  }
  if (position > -1 && position < 0) {
    entry = 0;
  }
  return entry / resolution;
}
}  // namespace Ombra::testing
