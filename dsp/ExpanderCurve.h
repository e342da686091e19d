#pragma once

#include <cmath>

namespace Ombra {
/// The colored expander's gain curve for one set of parameters, with the
/// terms that do not depend on the level worked out once.
///
/// For a normalised level x (1 at the threshold): L = -5 log10(x² + m^(2/(r-1))),
/// gain = 10^(((√(s + L²) + L) / -40) (r - 1)) + c exp(-(q L²)). At x = 0
/// the gain is the same formula with x = 0, the curve's limit there, and
/// m^(1/(r-1)) where that is not finite (r = 1).
class ExpanderCurve {
 public:
  ExpanderCurve(double ratio, double max_reduction, double softness, double color, double quality);

  double gain(double normalised_level) const;
  /// The gain of a level of exactly 0.
  double gain_at_zero() const { return zero_gain; }
  /// L, the distance of a non-zero level below the threshold in decibels.
  double level_below_threshold(double normalised_level) const;
  /// The gain for a given L.
  double gain_for(double level_below_threshold) const;

 private:
  double ratio;
  double softness;
  double color;
  double quality;
  double floor_term;
  double zero_gain;
};

inline ExpanderCurve::ExpanderCurve(double ratio, double max_reduction, double softness, double color, double quality)
    : ratio(ratio),
      softness(softness),
      color(color),
      quality(quality),
      floor_term(std::pow(max_reduction, 2 / (ratio - 1))) {
  const double limit = gain_for(-5 * std::log10(floor_term));
  zero_gain = std::isfinite(limit) ? limit : std::pow(max_reduction, 1 / (ratio - 1));
}

inline double ExpanderCurve::gain(double normalised_level) const {
  if (normalised_level == 0) {
    return gain_at_zero();
  }
  return gain_for(level_below_threshold(normalised_level));
}

inline double ExpanderCurve::level_below_threshold(double normalised_level) const {
  return -5 * std::log10(normalised_level * normalised_level + floor_term);
}

inline double ExpanderCurve::gain_for(double level) const {
  const double square = level * level;
  const double gain = std::pow(10.0, ((std::sqrt(softness + square) + level) / -40) * (ratio - 1));
  const double exponent = -(quality * square);
  // With no color the bump is a signed zero whenever exp(exponent) is
  // finite (exponent <= 0), and adding a signed zero to the non-negative
  // gain changes nothing; skipping exp then gives the identical result.
  const double bump = color == 0 && exponent <= 0 ? color : color * std::exp(exponent);
  return gain + bump;
}
}  // namespace Ombra
