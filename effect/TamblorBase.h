#pragma once

// The plug-in layer the effect stands on, by the format the library is built
// for (effect/CMakeLists.txt); its constructor takes the configuration and
// the instance information.
#if defined(TAMBLOR_ON_LV2)
#include "lv2/IEffectLV2.h"
#elif defined(TAMBLOR_ON_CLAP)
#include "clap/adapter/IEffectCLAP.h"
#elif defined(TAMBLOR_ON_VST3)
#include "vst3/adapter/IEffectVST3.h"
#else
#error "The effect is built for a format: define TAMBLOR_ON_VST3, TAMBLOR_ON_LV2 or TAMBLOR_ON_CLAP"
#endif

namespace tamblor {

#if defined(TAMBLOR_ON_LV2)
using TamblorBase = IEffectLV2;
#elif defined(TAMBLOR_ON_CLAP)
using TamblorBase = IEffectCLAP;
#else
using TamblorBase = IEffectVST3;
#endif

}  // namespace tamblor
