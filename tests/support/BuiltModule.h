// The Tamblor module of this build, loaded with the host kit once per
// process, and instances of its one effect made by its factory.
#pragma once

#include "vst3/abi/Unknown.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"

namespace tamblor::built {

inline const vst3::Uid kTamblorCid = vst3::makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

// Host thread; the first call loads the module, which stays until exit.
vst3::host::LoadedModule& TamblorModule();

// Created, not initialized.
class TamblorInstance : public vst3::host::ModuleInstance {
 public:
  TamblorInstance();
};

}  // namespace tamblor::built
