// Initialization and termination shared by the component and the controller.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

class IPluginBase : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

  // [main thread]
  virtual tresult VST3_CALLCONV initialize(FUnknown* context) = 0;
  virtual tresult VST3_CALLCONV terminate() = 0;
};

}  // namespace vst3
