// Identifiers of the two exported parameters that are not effect parameters.
// The effect's own parameters are exported with their index as identifier.
#pragma once

#include "framework/HostParameterIds.h"
#include "vst3/abi/Platform.h"

namespace tamblor {

inline constexpr vst3::ParamID PresetParameterId = kPresetParameterId;
inline constexpr vst3::ParamID BypassParameterId = kBypassParameterId;

}  // namespace tamblor
