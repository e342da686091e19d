// The Tamblor module of this build, loaded with the host kit once per
// process, and instances of its classes made by its factory.
#pragma once

#include "vst3/abi/Unknown.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"

namespace tamblor::built {

inline const vst3::Uid kTamblorCid = vst3::makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);
inline const vst3::Uid kTamblorStereoCid = vst3::makeUid(0x5A3C91E4, 0x7B1D4C22, 0x51727678, 0x6C767332);

// Host thread; the first call loads the module, which stays until exit.
vst3::host::LoadedModule& TamblorModule();

// Created, not initialized; of the mono class unless told otherwise.
class TamblorInstance : public vst3::host::ModuleInstance {
 public:
  explicit TamblorInstance(const vst3::Uid& classId = kTamblorCid);
};

}  // namespace tamblor::built
