// One Tamblor instance created through the built module's factory, with the
// three faces a host talks to. The module is loaded once per process.
#pragma once

#include <cstdint>

#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"
#include "vst3/host/MonoBlock.h"

namespace tamblor::fuzz {

using namespace vst3;

inline constexpr ParamID kPresetId = 0x70727374;
inline constexpr ParamID kBypassId = 0x62706173;
inline constexpr std::int32_t kParameterCount = 11;
inline constexpr std::int32_t kStateSize = 8 * kParameterCount + 4;

host::LoadedModule& TamblorModule();

// Created, not initialized.
class ModuleInstance : public host::ModuleInstance {
 public:
  ModuleInstance();
};

using vst3::host::ProcessMono;

}  // namespace tamblor::fuzz
