/*
 * Builds the settings line by asking the controller for each parameter's current normalized value,
 * then for its display text at that value.
 */
#include "tools/render/SettingsText.h"

#include "tools/render/Utf16Text.h"

namespace tamblor::render {

std::string describe_settings(const ParameterCatalog& catalog, vst3::IEditController& controller,
                              const std::string& preset_name, bool bypassed) {
  std::string text = preset_name.empty() ? "" : "\"" + preset_name + "\": ";
  bool first = true;
  for (const ParameterDescription& parameter : catalog.parameters()) {
    // Bypass is left out here because it shows up as the closing suffix instead.
    if ((parameter.flags & (vst3::kParameterIsProgramChange | vst3::kParameterIsBypass)) != 0) continue;
    vst3::String128 value{};
    if (controller.getParamStringByValue(parameter.id, controller.getParamNormalized(parameter.id), value) !=
        vst3::kResultOk)
      continue;
    text += (first ? "" : ", ") + parameter.title + " " + utf16_to_utf8(value, 128);
    text += unit_suffix(parameter);
    // Cleared only after text is added, so a skipped first parameter leaves no leading comma.
    first = false;
  }
  return bypassed ? text + " (bypassed)" : text;
}

}  // namespace tamblor::render
