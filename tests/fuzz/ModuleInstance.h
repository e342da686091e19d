// The fuzz harness's view of the built module: its instances and the
// identifiers and state size the targets check against.
#pragma once

#include <cstddef>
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

// Which of the module's two classes an input drives: the stereo class when its
// last byte is odd. The byte is read again as part of the input, so every
// input keeps the calls it made before and half of them reach the stereo class.
inline bool DrivesStereoClass(const std::uint8_t* data, std::size_t size) {
  return size > 0 && data[size - 1] % 2 == 1;
}

}  // namespace tamblor::fuzz
