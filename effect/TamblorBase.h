#pragma once

#include "framework/IEffectBase.h"

// The plug-in layer the effect stands on; its constructor takes the
// configuration and the instance information.
using TamblorBase = IEffectBase;
