// The plug-in's current settings in one line, as the controller displays them.
#pragma once

#include <string>

#include "tools/render/ParameterCatalog.h"

namespace tamblor::render {

// "preset NAME, " when a preset was chosen, then "Title value unit" per parameter.
std::string describe_settings(const ParameterCatalog& catalog, vst3::IEditController& controller,
                              const std::string& preset_name, bool bypassed);

}  // namespace tamblor::render
