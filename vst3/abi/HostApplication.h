// The host context handed to initialize.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

class IHostApplication : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

  // [main thread]
  virtual tresult VST3_CALLCONV getName(char16* name) = 0;
  virtual tresult VST3_CALLCONV createInstance(char* cid, char* iid, void** obj) = 0;
};

}  // namespace vst3
