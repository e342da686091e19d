/*
 * Polls registered descriptors and calls timers on the thread that runs the loop. Registration
 * adds an entry holding one reference to its handler; unregistration or the destructor gives it
 * back. RunUntil, RunTicks and RunPendingEvents all repeat Round, so handlers run only inside
 * those calls. Handlers may change the lists while Round works through them. RunLoopFrame hands
 * this loop to a caller that asks it for IRunLoop.
 */
#include "tests/x11/PollRunLoop.h"

#include <poll.h>

#include <algorithm>

namespace tamblor::x11test {

PollRunLoop::~PollRunLoop() {
  for (const Events& e : events_) e.handler->release();
  for (const Timer& t : timers_) t.handler->release();
}

vst3::tresult VST3_CALLCONV PollRunLoop::registerEventHandler(vst3::IEventHandler* handler, int fd) {
  if (handler == nullptr || fd < 0) return vst3::kInvalidArgument;
  handler->addRef();
  // A handler registered twice gets two entries, and each unregistration removes the first match.
  events_.push_back({handler, fd});
  return vst3::kResultTrue;
}

vst3::tresult VST3_CALLCONV PollRunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
  const auto found =
      std::find_if(events_.begin(), events_.end(), [&](const Events& e) { return e.handler == handler; });
  if (found == events_.end()) return vst3::kResultFalse;
  events_.erase(found);
  handler->release();
  return vst3::kResultTrue;
}

vst3::tresult VST3_CALLCONV PollRunLoop::registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) {
  if (handler == nullptr || milliseconds == 0) return vst3::kInvalidArgument;
  handler->addRef();
  // The first call comes one full interval after registration.
  timers_.push_back({handler, milliseconds, Clock::now() + std::chrono::milliseconds(milliseconds)});
  return vst3::kResultTrue;
}

vst3::tresult VST3_CALLCONV PollRunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  const auto found = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.handler == handler; });
  if (found == timers_.end()) return vst3::kResultFalse;
  timers_.erase(found);
  handler->release();
  return vst3::kResultTrue;
}

bool PollRunLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const Clock::time_point end = Clock::now() + deadline;
  // The condition is tested before the clock, so one met during the last round still counts.
  while (!done()) {
    if (Clock::now() >= end) return false;
    Round(end, true);
  }
  return true;
}

bool PollRunLoop::RunTicks(int ticks) {
  // The count is shared by all timers: from 5 calls, 3 ticks wait for 8, and two timers due in one
  // round may pass from 7 to 9.
  const long until = timer_calls_ + ticks;
  return RunUntil([&] { return timer_calls_ >= until; });
}

void PollRunLoop::RunPendingEvents() {
  // The limit ends the loop if a handler leaves its descriptor readable.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  while (Round(Clock::now(), false) && Clock::now() < end) {
  }
}

bool PollRunLoop::Round(Clock::time_point until, bool timers) {
  Clock::time_point wake = until;
  if (timers)
    for (const Timer& t : timers_) wake = std::min(wake, t.due);
  std::vector<pollfd> watched;
  for (const Events& e : events_) watched.push_back({e.fd, POLLIN, 0});
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
  // A negative timeout would make poll wait without limit, so a time already past becomes 0.
  poll(watched.data(), watched.size(), int(std::max<long long>(wait, 0)));
  // A callback may unregister handlers: each is looked up again before it is called.
  bool readable = false;
  for (const pollfd& p : watched) {
    if ((p.revents & POLLIN) == 0) continue;
    readable = true;
    for (const Events& e : std::vector<Events>(events_))
      if (e.fd == p.fd &&
          std::any_of(events_.begin(), events_.end(), [&](const Events& r) { return r.handler == e.handler; }))
        e.handler->onFDIsSet(e.fd);
  }
  if (!timers) return readable;
  // The loop runs over a copy because a callback that changes timers_ would invalidate its
  // iterators.
  for (const Timer& t : std::vector<Timer>(timers_)) {
    const auto live =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& r) { return r.handler == t.handler; });
    if (live == timers_.end() || live->due > Clock::now()) continue;
    // Set before the call, which may invalidate `live`. With a 30 ms interval, a timer due at 100
    // and run at 110 is next due at 130; run at 170, it is due again at once, with no backlog of
    // missed calls.
    live->due = std::max(live->due + std::chrono::milliseconds(live->milliseconds), Clock::now());
    ++timer_calls_;
    t.handler->onTimer();
  }
  return readable;
}

std::vector<int> PollRunLoop::Descriptors() const {
  std::vector<int> fds;
  for (const Events& e : events_) fds.push_back(e.fd);
  return fds;
}

std::vector<std::uint64_t> PollRunLoop::TimerIntervals() const {
  std::vector<std::uint64_t> intervals;
  for (const Timer& t : timers_) intervals.push_back(t.milliseconds);
  return intervals;
}

vst3::tresult VST3_CALLCONV RunLoopFrame::queryInterface(const char* iid, void** obj) {
  if (loop_ != nullptr && obj != nullptr && vst3::uidEquals(iid, vst3::IRunLoop::iid)) {
    // The caller receives its own reference and must release it.
    loop_->addRef();
    *obj = static_cast<vst3::IRunLoop*>(loop_);
    return vst3::kResultOk;
  }
  return HostObject::queryInterface(iid, obj);
}

}  // namespace tamblor::x11test
