#include "tools/render/ReductionWarning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/ExpanderCurve.h"
#include "tools/render/Decibels.h"

namespace tamblor::render {
namespace {

// Less than this past the floor is rounding.
constexpr double kToleranceDb = 0.05;
constexpr double kLowestSoftness = -4.0;
constexpr double kSoftnessStep = 0.5;

std::string printf_text(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The curve's largest reduction over steady levels from 80 dB under the
// threshold to 10 dB over it, in dB.
double deepest_reduction(double slope, double softness, double color, const ExpanderSettings& settings) {
  const Ombra::ExpanderCurve curve(slope, std::pow(10.0, settings.max_reduction_db / 10.0), std::pow(10.0, softness),
                                   color, settings.quality);
  double deepest = 0.0;
  for (int tenth = -800; tenth <= 100; ++tenth)
    deepest = std::max(deepest, -amplitude_to_db(curve.gain(std::pow(10.0, tenth / 100.0))));
  return deepest;
}

// What takes the curve past the floor, and what keeps it there.
std::string cause(const ExpanderSettings& s, double floor_db) {
  const auto past = [&](double softness, double color) {
    return deepest_reduction(s.slope, softness, color, s) > floor_db + kToleranceDb;
  };
  // A dip of negative Color is the one way under the curve without it, down
  // to a gain of zero and through it.
  if (s.color < 0 && !past(s.softness, 0.0))
    return printf_text("Color %.2f dips the gain under the floor around the threshold; raise Color towards 0", s.color);
  if (!past(s.softness, s.color))
    return printf_text("the curve itself stays within it (Slope %.1f, Softness %.1f, Color %.2f)", s.slope, s.softness,
                       s.color);
  double keeping = s.softness;
  while (keeping > kLowestSoftness && past(keeping, s.color))
    keeping = std::max(kLowestSoftness, keeping - kSoftnessStep);
  if (!past(keeping, s.color))
    return printf_text("at Slope %.1f, Softness %.1f takes the curve to %s dB; Softness %.1f or lower keeps it",
                       s.slope, s.softness, format_db(deepest_reduction(s.slope, s.softness, s.color, s)).c_str(),
                       keeping);
  return printf_text("at Slope %.1f the knee takes the curve to %s dB even at Softness %.1f; lower Slope", s.slope,
                     format_db(deepest_reduction(s.slope, kLowestSoftness, s.color, s)).c_str(), kLowestSoftness);
}

}  // namespace

std::optional<std::string> floor_overshoot_warning(double largest_reduction_db, const ExpanderSettings& settings) {
  const double allowed = -settings.max_reduction_db - settings.makeup_db;
  if (settings.bypassed || !(largest_reduction_db > allowed + kToleranceDb)) return std::nullopt;
  return printf_text("the largest reduction, %s dB, is past Max reduction (%s dB): ",
                     format_db(largest_reduction_db).c_str(), format_db(settings.max_reduction_db).c_str()) +
         cause(settings, -settings.max_reduction_db);
}

}  // namespace tamblor::render
