// The root interface: identity, interface lookup and reference counting.
#pragma once

#include "vst3/abi/Platform.h"

namespace vst3 {

class FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

  // [any thread]
  virtual tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) = 0;
  virtual std::uint32_t VST3_CALLCONV addRef() = 0;
  virtual std::uint32_t VST3_CALLCONV release() = 0;
};

}  // namespace vst3
