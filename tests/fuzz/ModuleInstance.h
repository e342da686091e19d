// The fuzz harness's view of the built module: its instances and the
// identifiers and state size the targets check against.
#pragma once

#include <cstdint>

#include "tests/support/BuiltModule.h"
#include "vst3/host/MonoBlock.h"

namespace tamblor::fuzz {

using namespace vst3;

inline constexpr ParamID kPresetId = 0x70727374;
inline constexpr ParamID kBypassId = 0x62706173;
inline constexpr std::int32_t kParameterCount = 11;
inline constexpr std::int32_t kStateSize = 8 * kParameterCount + 4;

using ModuleInstance = tamblor::built::TamblorInstance;
using tamblor::built::TamblorModule;
using vst3::host::ProcessMono;

}  // namespace tamblor::fuzz
