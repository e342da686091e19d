// The parameter changes a render asks for (--preset, --set, --bypass), checked
// against what the controller describes and turned into normalized values.
#pragma once

#include <optional>
#include <string>

#include "tools/render/ParameterCatalog.h"
#include "tools/render/RenderOptions.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor::render {

struct ParameterRequest {
  std::optional<int> preset_slot;
  std::string preset_name;
  // Preset first, then the --set values in command-line order.
  vst3::host::ParameterChanges changes;
  // Bypass is applied apart from the other changes: restarting processing clears it.
  std::optional<bool> bypass;
};

// Throws RenderError for an unknown preset or parameter name or an out-of-range value.
void resolve_request(const RenderOptions& options, const ParameterCatalog& catalog, vst3::IEditController& controller,
                     ParameterRequest& request);

}  // namespace tamblor::render
