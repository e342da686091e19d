#pragma once

#include "editor/Rect.h"

namespace tamblor {

// The factors the editor renders at: its art is drawn at 2× and scaled down
// for the fractions between.
inline constexpr double kScaleFactors[] = {1.0, 1.25, 1.5, 1.75, 2.0};

// The supported factor nearest to `requested`; 1 for a factor that is not a
// positive finite number.
double NearestScaleFactor(double requested);

// A coordinate of the editor's own (unscaled) pixel grid on the screen's grid.
int ScaledEdge(int logical, double factor);
// Each edge scaled alone, so that rects which meet unscaled still meet scaled.
Rect ScaledRect(const Rect& logical, double factor);
// The unscaled coordinate whose pixel holds the screen pixel `physical`.
int LogicalCoordinate(int physical, double factor);
// The smallest unscaled rect whose scaled rect covers `physical`.
Rect LogicalCover(const Rect& physical, double factor);

}  // namespace tamblor
