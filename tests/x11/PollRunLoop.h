// A host's run loop for the editor: a poll over the registered descriptors
// and timers, run by the test thread, which is the host's UI thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "vst3/abi/PlugView.h"
#include "vst3/abi/RunLoop.h"
#include "vst3/host/HostObject.h"

namespace tamblor::x11test {

class PollRunLoop : public vst3::host::HostObject<vst3::IRunLoop> {
 public:
  using Clock = std::chrono::steady_clock;

  ~PollRunLoop();

  vst3::tresult VST3_CALLCONV registerEventHandler(vst3::IEventHandler* handler, int fd) override;
  vst3::tresult VST3_CALLCONV unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult VST3_CALLCONV registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) override;
  vst3::tresult VST3_CALLCONV unregisterTimer(vst3::ITimerHandler* handler) override;

  // Calls the handlers of readable descriptors and the due timers until
  // `done` holds, for at most `deadline`; whether it holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Calls the handlers of readable descriptors and the due timers until the
  // timers have run `ticks` times more (at most 10 s); whether they have.
  bool RunTicks(int ticks);
  // Calls the handlers of the descriptors, but no timer, until none is
  // readable: the events that the server has sent are handled.
  void RunPendingEvents();

  std::size_t EventHandlerCount() const { return events_.size(); }
  std::size_t TimerCount() const { return timers_.size(); }
  std::vector<int> Descriptors() const;
  std::vector<std::uint64_t> TimerIntervals() const;

 private:
  struct Events {
    vst3::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    vst3::ITimerHandler* handler;
    std::uint64_t milliseconds;
    Clock::time_point due;
  };

  // One round: waits until a descriptor is readable, the next timer is due or
  // `until`, then calls the handlers of the readable descriptors and, with
  // `timers`, the due timers. Whether a descriptor was readable.
  bool Round(Clock::time_point until, bool timers);

  std::vector<Events> events_;
  std::vector<Timer> timers_;
  long timer_calls_ = 0;
};

// The host's frame: answers IRunLoop with the loop it is given, and keeps
// the sizes a view asks for (refusing them).
class RunLoopFrame : public vst3::host::HostObject<vst3::IPlugFrame> {
 public:
  explicit RunLoopFrame(PollRunLoop* loop) : loop_(loop) {}
  vst3::tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  vst3::tresult VST3_CALLCONV resizeView(vst3::IPlugView*, vst3::ViewRect* size) override {
    if (size != nullptr) resizes.push_back({size->right - size->left, size->bottom - size->top});
    return vst3::kResultFalse;
  }

  std::vector<std::vector<int>> resizes;  // width, height

 private:
  PollRunLoop* loop_;
};

}  // namespace tamblor::x11test
