#pragma once

#include "vst3/adapter/IEffectVST3.h"

// The plug-in layer the effect stands on; its constructor takes the
// configuration and the instance information.
using TamblorBase = IEffectVST3;
