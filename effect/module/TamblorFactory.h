// The module's one factory: created by the first GetPluginFactory, shared by
// later calls (each adds a reference), and forgotten when the host releases
// the last reference, so that a later call creates it anew.
#pragma once

#include "vst3/abi/PluginFactory.h"

namespace tamblor::module {

// One reference for the caller; null if the factory cannot be made.
vst3::IPluginFactory* AcquireFactory() noexcept;

}  // namespace tamblor::module
