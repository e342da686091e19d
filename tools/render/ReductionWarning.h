// The warning for a render whose largest gain reduction went past Max
// reduction, naming the setting of the gain curve that takes it there.
#pragma once

#include <optional>
#include <string>

#include "tools/render/ExpanderSettings.h"

namespace tamblor::render {

// Empty when the largest reduction (dB, positive) stays within Max reduction
// (less the makeup gain, which the measured reduction includes) or the render
// was bypassed.
std::optional<std::string> floor_overshoot_warning(double largest_reduction_db, const ExpanderSettings& settings);

}  // namespace tamblor::render
