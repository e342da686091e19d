/*
 * Gives an editor view its default behaviour: it stores the parent window, rectangle and frame
 * that the host passes in, and declines input, focus and resizing. Subclasses override what they
 * support and read the stored state through the accessors.
 */
#include "vst3/platform/PluginView.h"

#include "vst3/platform/InterfaceQuery.h"

namespace vst3 {

PluginView::~PluginView() {
  if (frame_ != nullptr) frame_->release();
}

tresult VST3_CALLCONV PluginView::queryInterface(const char* iid, void** obj) {
  return answerQuery(iid, obj, {offer<FUnknown>(this), offer<IPlugView>(this)});
}

std::uint32_t VST3_CALLCONV PluginView::addRef() { return refCount_.increment(); }

std::uint32_t VST3_CALLCONV PluginView::release() {
  // Read into a local, because the object is gone after delete this.
  const std::uint32_t remaining = refCount_.decrement();
  if (remaining == 0) delete this;
  return remaining;
}

// Every window type is declined, so a view that can be shown must override this.
tresult VST3_CALLCONV PluginView::isPlatformTypeSupported(const char*) { return kResultFalse; }

tresult VST3_CALLCONV PluginView::attached(void* parent, const char*) {
  // Only the pointer is kept; the window still belongs to the host.
  systemWindow_ = parent;
  return kResultOk;
}

tresult VST3_CALLCONV PluginView::removed() {
  systemWindow_ = nullptr;
  return kResultOk;
}

tresult VST3_CALLCONV PluginView::onWheel(float) { return kResultFalse; }

tresult VST3_CALLCONV PluginView::onKeyDown(char16, std::int16_t, std::int16_t) { return kResultFalse; }

tresult VST3_CALLCONV PluginView::onKeyUp(char16, std::int16_t, std::int16_t) { return kResultFalse; }

tresult VST3_CALLCONV PluginView::getSize(ViewRect* size) {
  if (size == nullptr) return kInvalidArgument;
  *size = rect_;
  return kResultOk;
}

tresult VST3_CALLCONV PluginView::onSize(ViewRect* newSize) {
  // A null size keeps the old rectangle, yet the call still succeeds.
  if (newSize != nullptr) rect_ = *newSize;
  return kResultTrue;
}

tresult VST3_CALLCONV PluginView::onFocus(TBool) { return kResultFalse; }

tresult VST3_CALLCONV PluginView::setFrame(IPlugFrame* frame) {
  // Adding before releasing keeps the frame alive when the host sets the same one again.
  if (frame != nullptr) frame->addRef();
  if (frame_ != nullptr) frame_->release();
  frame_ = frame;
  return kResultTrue;
}

tresult VST3_CALLCONV PluginView::canResize() { return kResultFalse; }

tresult VST3_CALLCONV PluginView::checkSizeConstraint(ViewRect*) { return kResultFalse; }

}  // namespace vst3
