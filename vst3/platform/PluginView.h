// The base of an editor view: reference counting, the view rectangle, the
// native parent given at attach time and the host's frame.
#pragma once

#include "vst3/abi/PlugView.h"
#include "vst3/platform/RefCount.h"

namespace vst3 {

// Subclasses that override attached, removed, onSize or setFrame need to call the versions here,
// or the matching accessors below return outdated values.
class PluginView : public IPlugView {
 public:
  // A new view already holds one reference, which belongs to its creator.
  explicit PluginView(const ViewRect& rect = {}) noexcept : rect_(rect) {}
  // Virtual because release deletes through this base type, and the subclass's destructor has to
  // run too.
  virtual ~PluginView();
  // A copy would hold the frame pointer without a reference of its own and release it once too
  // often.
  PluginView(const PluginView&) = delete;
  PluginView& operator=(const PluginView&) = delete;

  tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  std::uint32_t VST3_CALLCONV addRef() override;
  std::uint32_t VST3_CALLCONV release() override;

  tresult VST3_CALLCONV isPlatformTypeSupported(const char* type) override;
  tresult VST3_CALLCONV attached(void* parent, const char* type) override;
  tresult VST3_CALLCONV removed() override;
  tresult VST3_CALLCONV onWheel(float distance) override;
  tresult VST3_CALLCONV onKeyDown(char16 key, std::int16_t keyCode, std::int16_t modifiers) override;
  tresult VST3_CALLCONV onKeyUp(char16 key, std::int16_t keyCode, std::int16_t modifiers) override;
  tresult VST3_CALLCONV getSize(ViewRect* size) override;
  tresult VST3_CALLCONV onSize(ViewRect* newSize) override;
  tresult VST3_CALLCONV onFocus(TBool state) override;
  tresult VST3_CALLCONV setFrame(IPlugFrame* frame) override;
  tresult VST3_CALLCONV canResize() override;
  tresult VST3_CALLCONV checkSizeConstraint(ViewRect* rect) override;

  const ViewRect& rect() const noexcept { return rect_; }
  // Null before attached and again after removed.
  void* systemWindow() const noexcept { return systemWindow_; }
  // Borrowed: no reference is added for the caller, and it is null until a frame is set.
  IPlugFrame* frame() const noexcept { return frame_; }

 private:
  RefCount refCount_;
  ViewRect rect_;
  void* systemWindow_ = nullptr;
  // Holds one reference, given up when the frame is replaced or the view is destroyed.
  IPlugFrame* frame_ = nullptr;
};

}  // namespace vst3
