/*
 * Maps a normalized value to a step index and that index to an entry's text, and back again. Both
 * directions share the step count fixed at construction, so the entry list and that count must
 * stay in agreement.
 */
#include "vst3/platform/StringListParameter.h"

#include <algorithm>
#include <cmath>

#include "vst3/platform/Utf16.h"

namespace vst3 {

ParameterDescription StringListParameter::listDescription(ParameterDescription description, std::size_t entryCount) {
  // Steps count the gaps between entries: three entries give 2, while one or none gives 0.
  description.stepCount = entryCount > 1 ? static_cast<std::int32_t>(entryCount - 1) : 0;
  description.flags |= kParameterIsList;
  return description;
}

// The base is initialized first, so the size is read before the entries are moved.
StringListParameter::StringListParameter(ParameterDescription description, std::vector<std::string> entries)
    : Parameter(listDescription(description, entries.size())), entries_(std::move(entries)) {}

ParamValue StringListParameter::toPlain(ParamValue normalized) const noexcept {
  return stepOfNormalized(normalized, info_.stepCount);
}

ParamValue StringListParameter::toNormalized(ParamValue plain) const noexcept {
  if (std::isnan(plain)) return 0.0;
  // The upper bound keeps the rounded value within 32 bits.
  return normalizedOfStep(static_cast<std::int32_t>(std::lround(std::clamp(plain, 0.0, 1e9))), info_.stepCount);
}

void StringListParameter::toString(ParamValue normalized, String128 text) const noexcept {
  const auto step = static_cast<std::size_t>(stepOfNormalized(normalized, info_.stepCount));
  // An empty list still yields step 0, hence the bounds check.
  widenInto(text, 128, step < entries_.size() ? std::string_view(entries_[step]) : std::string_view());
}

bool StringListParameter::fromString(const char16* text, ParamValue& normalized) const {
  const std::string narrow = narrowLowBytes(text, 128);
  // With duplicate entries, the first match wins.
  const auto found = std::find(entries_.begin(), entries_.end(), narrow);
  if (found == entries_.end()) return false;
  normalized = normalizedOfStep(static_cast<std::int32_t>(found - entries_.begin()), info_.stepCount);
  return true;
}

}  // namespace vst3
