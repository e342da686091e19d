// The Linux host's run loop, through which an editor has its window's events
// and timers called on the host's user-interface thread.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

class IEventHandler : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

  // [main thread]
  virtual void VST3_CALLCONV onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

  // [main thread]
  virtual void VST3_CALLCONV onTimer() = 0;
};

class IRunLoop : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

  // [main thread]
  virtual tresult VST3_CALLCONV registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult VST3_CALLCONV unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult VST3_CALLCONV registerTimer(ITimerHandler* handler, std::uint64_t milliseconds) = 0;
  virtual tresult VST3_CALLCONV unregisterTimer(ITimerHandler* handler) = 0;
};

}  // namespace vst3
