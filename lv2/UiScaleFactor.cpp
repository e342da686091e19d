/*
 * Looks through the host's option array for the scale factor, whose key and type are numbers that
 * the host's own map assigns.
 */
#include "lv2/UiScaleFactor.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2_util.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

namespace tamblor::lv2 {

std::optional<double> UiScaleFactor(const LV2_Feature* const* features) {
  const auto* options = static_cast<const LV2_Options_Option*>(lv2_features_data(features, LV2_OPTIONS__options));
  const auto* map = static_cast<const LV2_URID_Map*>(lv2_features_data(features, LV2_URID__map));
  if (options == nullptr || map == nullptr || map->map == nullptr) return std::nullopt;
  // These numbers can differ from host to host, so both URIs are mapped before the search.
  const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  // A zero key with a null value ends the array.
  for (const LV2_Options_Option* option = options; option->key != 0 || option->value != nullptr; ++option) {
    // Type and size are checked before the value is read as a float; an entry that fails is passed
    // over.
    if (option->key == scaleFactor && option->type == floatType && option->size == sizeof(float) &&
        option->value != nullptr)
      return *static_cast<const float*>(option->value);
  }
  return std::nullopt;
}

}  // namespace tamblor::lv2
