/*
 * Converts between normalized values, steps and text for a plain parameter, and holds its current
 * value. The step functions are shared with the range form, while the virtual conversions can be
 * replaced by subclasses. Values that enter through setNormalized or the constructor's default are
 * limited to [0, 1] first.
 */
#include "vst3/platform/Parameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vst3/platform/Utf16.h"

namespace vst3 {

std::int32_t stepOfNormalized(ParamValue normalized, std::int32_t stepCount) noexcept {
  // NaN counts as the first step: converting it to an integer is undefined.
  const double bounded = std::isnan(normalized) ? 0.0 : std::clamp(normalized, 0.0, 1.0);
  // The range is cut into stepCount + 1 equal parts: with stepCount 3, 0.5 gives floor(0.5 * 4) =
  // step 2.
  const double scaled = std::floor(bounded * (stepCount + 1));
  // Exactly 1.0 scales to stepCount + 1 (4 for stepCount 3), one past the last step, hence the
  // cap.
  return std::min(stepCount, static_cast<std::int32_t>(scaled));
}

ParamValue normalizedOfStep(std::int32_t step, std::int32_t stepCount) noexcept {
  // A continuous parameter has no steps, and this also prevents a division by zero.
  if (stepCount <= 0) return 0.0;
  return static_cast<ParamValue>(std::clamp(step, 0, stepCount)) / stepCount;
}

Parameter::Parameter(const ParameterDescription& description) : info_{}, value_(0.0) {
  info_.id = description.id;
  widenInto(info_.title, description.title);
  widenInto(info_.shortTitle, description.title);
  widenInto(info_.units, description.units);
  info_.stepCount = description.stepCount;
  info_.defaultNormalizedValue = std::clamp(description.defaultNormalized, 0.0, 1.0);
  info_.unitId = description.unitId;
  info_.flags = description.flags;
  value_ = info_.defaultNormalizedValue;
}

bool Parameter::setNormalized(ParamValue normalized) noexcept {
  // NaN would pass through clamp and compare unequal to any value, so it would be stored and
  // reported as a change.
  if (std::isnan(normalized)) return false;
  const ParamValue limited = std::clamp(normalized, 0.0, 1.0);
  if (limited == value_) return false;
  value_ = limited;
  return true;
}

ParamValue Parameter::toPlain(ParamValue normalized) const noexcept { return normalized; }

ParamValue Parameter::toNormalized(ParamValue plain) const noexcept { return plain; }

void Parameter::toString(ParamValue normalized, String128 text) const noexcept {
  char buffer[64];
  if (info_.stepCount > 0)
    std::snprintf(buffer, sizeof buffer, "%d", stepOfNormalized(normalized, info_.stepCount));
  else
    std::snprintf(buffer, sizeof buffer, "%.4f", normalized);
  widenInto(text, 128, buffer);
}

bool Parameter::fromString(const char16* text, ParamValue& normalized) const {
  const std::string narrow = narrowLowBytes(text, 128);
  char* end = nullptr;
  const double number = std::strtod(narrow.c_str(), &end);
  // No number at the start of the text, or an infinite one, is refused; text after the number is
  // ignored.
  if (end == narrow.c_str() || !std::isfinite(number)) return false;
  // With stepCount 4, the text "3" becomes step 3 and then 0.75.
  normalized = info_.stepCount > 0 ? normalizedOfStep(static_cast<std::int32_t>(std::lround(number)), info_.stepCount)
                                   : std::clamp(number, 0.0, 1.0);
  return true;
}

}  // namespace vst3
