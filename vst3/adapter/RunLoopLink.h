// An editor window driven by a Linux host's run loop: the surface's
// connection descriptor and its tick registered with the host's IRunLoop.
#pragma once

#include "vst3/abi/RunLoop.h"

namespace tamblor {

class IEditorSurface;

class RunLoopLink {
 public:
  // Registers the surface's open connection and its tick with the run loop
  // and holds a reference on the loop. Main thread, like every call here.
  RunLoopLink(vst3::IRunLoop& loop, IEditorSurface& surface);
  // Unregisters both and lets go of the loop; a callback the host still
  // makes afterwards does nothing.
  ~RunLoopLink();
  RunLoopLink(const RunLoopLink&) = delete;
  RunLoopLink& operator=(const RunLoopLink&) = delete;

  // Both registrations were accepted.
  bool Registered() const { return eventsRegistered_ && timerRegistered_; }

  // The run loop from the frame the host gave the view, else from the host
  // context; null when neither offers one. The caller owns the reference.
  static vst3::IRunLoop* Find(vst3::FUnknown* frame, vst3::FUnknown* hostContext);

 private:
  class EventHandler;
  class TimerHandler;

  vst3::IRunLoop& loop_;
  EventHandler* events_;
  TimerHandler* timer_;
  bool eventsRegistered_ = false;
  bool timerRegistered_ = false;
};

}  // namespace tamblor
