#pragma once

#include <lv2/core/lv2.h>

#include <optional>

namespace tamblor::lv2 {

// The ui:scaleFactor option among the features a host gives a UI (lv2:options
// with an atom:Float value, the keys mapped through urid:map), or none when
// the host gives no such option or no map to read it with.
std::optional<double> UiScaleFactor(const LV2_Feature* const* features);

}  // namespace tamblor::lv2
