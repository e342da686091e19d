// The values a run of the plug-in starts from: the --state file restored,
// then --preset and --set resolved against what the controller describes.
#pragma once

#include "tools/render/ParameterCatalog.h"
#include "tools/render/ParameterRequest.h"
#include "tools/render/PluginInstance.h"
#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// Throws RenderError for a state file that cannot be read or has the wrong
// size, and for what resolve_request rejects.
void apply_starting_values(const RenderOptions& options, PluginInstance& plugin, const ParameterCatalog& catalog,
                           ParameterRequest& request);

}  // namespace tamblor::render
