// The plug-in's answer to a constant input held long enough for its detector
// to settle: the last output sample.
#pragma once

#include <cstdint>

#include "tools/render/PluginInstance.h"

namespace tamblor::render {

// `first_changes`, if given, go with the first block.
double steady_output(PluginInstance& plugin, double input, std::int64_t samples, int block,
                     vst3::host::ParameterChanges* first_changes = nullptr);

}  // namespace tamblor::render
