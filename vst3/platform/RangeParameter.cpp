/*
 * Maps normalized values onto a plain range and back, and formats and parses text in plain units.
 * Text and defaults go through the virtual conversions, so a subclass's mapping applies to them as
 * well.
 */
#include "vst3/platform/RangeParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vst3/platform/Utf16.h"

namespace vst3 {

RangeParameter::RangeParameter(const RangeDescription& description)
    : Parameter(description.parameter),
      minimum_(description.minimum),
      maximum_(description.maximum),
      precision_(std::clamp(description.precision, 0, 16)) {
  // While this constructor runs, the virtual call inside reaches this class's toNormalized, even
  // when a subclass is being built.
  setDefaultPlain(description.defaultPlain);
}

void RangeParameter::setDefaultPlain(ParamValue plain) noexcept {
  info_.defaultNormalizedValue = std::clamp(toNormalized(plain), 0.0, 1.0);
  setNormalized(info_.defaultNormalizedValue);
}

ParamValue RangeParameter::toPlain(ParamValue normalized) const noexcept {
  // One step is one plain unit: with minimum 1 and stepCount 3, 0.5 is step 2, thus 3. The way
  // back matches only if maximum - minimum equals stepCount.
  if (info_.stepCount > 0) return minimum_ + stepOfNormalized(normalized, info_.stepCount);
  return minimum_ + normalized * (maximum_ - minimum_);
}

ParamValue RangeParameter::toNormalized(ParamValue plain) const noexcept {
  // Negated so that an empty range or a NaN limit also ends here, before the division.
  if (!(maximum_ > minimum_)) return 0.0;
  const ParamValue limited = std::clamp(plain, minimum_, maximum_);
  return (limited - minimum_) / (maximum_ - minimum_);
}

void RangeParameter::toString(ParamValue normalized, String128 text) const noexcept {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision_, toPlain(normalized));
  widenInto(text, 128, buffer);
}

bool RangeParameter::fromString(const char16* text, ParamValue& normalized) const {
  const std::string narrow = narrowLowBytes(text, 128);
  char* end = nullptr;
  const double number = std::strtod(narrow.c_str(), &end);
  if (end == narrow.c_str() || std::isnan(number)) return false;
  normalized = toNormalized(std::clamp(number, minimum_, maximum_));
  return true;
}

}  // namespace vst3
