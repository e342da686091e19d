/*
 * Snaps a requested factor to a supported one and converts coordinates and rects between the
 * editor's unscaled grid and the screen's.
 */
#include "editor/ScaleFactor.h"

#include <cmath>

namespace tamblor {

double NearestScaleFactor(double requested) {
  if (!std::isfinite(requested) || !(requested > 0.0)) return 1.0;
  double nearest = kScaleFactors[0];
  // The strict comparison keeps the smaller factor on a tie: 1.125 gives 1.
  for (const double factor : kScaleFactors)
    if (std::abs(factor - requested) < std::abs(nearest - requested)) nearest = factor;
  return nearest;
}

int ScaledEdge(int logical, double factor) { return int(std::lround(logical * factor)); }

Rect ScaledRect(const Rect& logical, double factor) {
  if (logical.Empty()) return {};
  return {ScaledEdge(logical.L, factor), ScaledEdge(logical.T, factor), ScaledEdge(logical.R, factor),
          ScaledEdge(logical.B, factor)};
}

int LogicalCoordinate(int physical, double factor) { return int(std::floor(physical / factor)); }

Rect LogicalCover(const Rect& physical, double factor) {
  if (physical.Empty()) return {};
  // Left and top round down, the exclusive right and bottom up: 7 to 8 at 1.5 becomes 4 to 6.
  return {LogicalCoordinate(physical.L, factor), LogicalCoordinate(physical.T, factor),
          int(std::ceil(physical.R / factor)), int(std::ceil(physical.B / factor))};
}

}  // namespace tamblor
