#pragma once

#include "vst3/adapter/IEffectVST3.h"

namespace tamblor {

// The plug-in layer the effect stands on; its constructor takes the
// configuration and the instance information.
using TamblorBase = IEffectVST3;

}  // namespace tamblor
