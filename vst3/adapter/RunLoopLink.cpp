/*
 * Turns a host run loop's descriptor and timer callbacks into OnReadable and OnHostTick calls on
 * an editor surface. Find picks the loop, the constructor registers one handler per source, and
 * the destructor unregisters them and cuts their path to the surface. Each handler has its own
 * surface pointer, nulled when the link goes, so the surface must outlive the link but not the
 * handlers.
 */
#include "vst3/adapter/RunLoopLink.h"

#include "framework/IEditorSurface.h"
#include "framework/NoThrow.h"
#include "vst3/platform/InterfaceQuery.h"
#include "vst3/platform/RefCount.h"

namespace tamblor {

namespace {

// A callback object handed to the host: reference counted, since the host
// may keep it a little longer than the link; forgets the surface when the
// link lets go of it.
template <class Handler>
class SurfaceCallback : public Handler {
 public:
  explicit SurfaceCallback(IEditorSurface& surface) : surface_(&surface) {}
  virtual ~SurfaceCallback() = default;

  vst3::tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override {
    return vst3::answerQuery(iid, obj, {vst3::offer<vst3::FUnknown>(this), vst3::offer<Handler>(this)});
  }
  std::uint32_t VST3_CALLCONV addRef() override { return refCount_.increment(); }
  std::uint32_t VST3_CALLCONV release() override {
    // Kept in a local because the count is gone after delete this.
    const std::uint32_t remaining = refCount_.decrement();
    if (remaining == 0) delete this;
    return remaining;
  }

  void Forget() { surface_ = nullptr; }

 protected:
  IEditorSurface* surface_;

 private:
  vst3::RefCount refCount_;
};

}  // namespace

class RunLoopLink::EventHandler : public SurfaceCallback<vst3::IEventHandler> {
 public:
  using SurfaceCallback::SurfaceCallback;
  void VST3_CALLCONV onFDIsSet(int /*fd*/) override {
    // The callback returns void, so the zeros only give NoThrow a result, which is dropped.
    NoThrow(0, [this] {
      if (surface_ != nullptr) surface_->OnReadable();
      return 0;
    });
  }
};

class RunLoopLink::TimerHandler : public SurfaceCallback<vst3::ITimerHandler> {
 public:
  using SurfaceCallback::SurfaceCallback;
  void VST3_CALLCONV onTimer() override {
    NoThrow(0, [this] {
      if (surface_ != nullptr) surface_->OnHostTick();
      return 0;
    });
  }
};

RunLoopLink::RunLoopLink(vst3::IRunLoop& loop, IEditorSurface& surface)
    : loop_(loop), events_(new EventHandler(surface)), timer_(new TimerHandler(surface)) {
  loop_.addRef();
  // Each answer is kept apart so the destructor undoes just what was accepted: with events taken
  // and the timer refused, Registered() is false and only events_ is unregistered.
  eventsRegistered_ = loop_.registerEventHandler(events_, surface.ConnectionFd()) == vst3::kResultOk;
  timerRegistered_ =
      loop_.registerTimer(timer_, static_cast<std::uint64_t>(surface.TickMilliseconds())) == vst3::kResultOk;
}

RunLoopLink::~RunLoopLink() {
  if (eventsRegistered_) loop_.unregisterEventHandler(events_);
  if (timerRegistered_) loop_.unregisterTimer(timer_);
  // Must precede release(), which may delete the handler; one the host still references survives
  // with a null surface.
  events_->Forget();
  timer_->Forget();
  events_->release();
  timer_->release();
  loop_.release();
}

vst3::IRunLoop* RunLoopLink::Find(vst3::FUnknown* frame, vst3::FUnknown* hostContext) {
  // The frame wins over the context; returning at the first hit leaves a single reference to
  // release.
  for (vst3::FUnknown* candidate : {frame, hostContext}) {
    void* loop = nullptr;
    if (candidate != nullptr && candidate->queryInterface(vst3::IRunLoop::iid.bytes, &loop) == vst3::kResultOk &&
        loop != nullptr)
      return static_cast<vst3::IRunLoop*>(loop);
  }
  return nullptr;
}

}  // namespace tamblor
