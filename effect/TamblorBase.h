#pragma once

// The plug-in layer the effect stands on; its constructor takes the
// configuration and the instance information. The effect is compiled once
// per format (effect/CMakeLists.txt).
#if defined(TAMBLOR_FORMAT_CLAP)
#include "clap/adapter/IEffectCLAP.h"
using TamblorBase = tamblor::IEffectCLAP;
#else
#include "vst3/adapter/IEffectVST3.h"
using TamblorBase = IEffectVST3;
#endif
