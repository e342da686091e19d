#pragma once

// The effect is compiled once per format (effect/CMakeLists.txt).
#if defined(TAMBLOR_FORMAT_CLAP)
#include "clap/adapter/IEffectCLAP.h"
#else
#include "vst3/adapter/IEffectVST3.h"
#endif

namespace tamblor {

// The plug-in layer the effect stands on; its constructor takes the
// configuration and the instance information.
#if defined(TAMBLOR_FORMAT_CLAP)
using TamblorBase = IEffectCLAP;
#else
using TamblorBase = IEffectVST3;
#endif

}  // namespace tamblor
