// The module's one factory: created by the first GetPluginFactory, shared by
// later calls (each adds a reference), and forgotten when the host releases
// the last reference, so that a later call creates it anew.
#pragma once

#include "vst3/abi/PluginFactory.h"

namespace tamblor_module {

// The class identifier, as four numbers laid out by the platform's rule. On
// Windows its bytes are 0D E7 AE F2 DE 00 4E 4F, "Qrvx", "lvu2".
inline constexpr vst3::Uid kTamblorClassId = vst3::makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

// One reference for the caller; null if the factory cannot be made.
vst3::IPluginFactory* AcquireFactory() noexcept;

}  // namespace tamblor_module
