// The view createView hands to the host. It keeps the plug-in alive while it
// exists, is listed in the plug-in's views from construction to destruction,
// and tells the plug-in when the editor opens, closes and was resized. On
// Windows the editor is a child of the host's HWND; on Linux a child of the
// host's X11 window, driven by the host's run loop. The editor draws at the
// scale factor the host gives.
#pragma once

#include <memory>

#include "vst3/platform/PluginView.h"

namespace tamblor {

class IEffectVST3;
class RunLoopLink;

class IEffectVST3View : public vst3::PluginView, public vst3::IPlugViewContentScaleSupport {
 public:
  explicit IEffectVST3View(IEffectVST3* plugin);
  ~IEffectVST3View() override;

  vst3::tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  std::uint32_t VST3_CALLCONV addRef() override { return PluginView::addRef(); }
  std::uint32_t VST3_CALLCONV release() override { return PluginView::release(); }
  // The editor at the nearest factor it supports, and the frame asked for
  // its new size; kResultFalse without an editor that scales.
  vst3::tresult VST3_CALLCONV setContentScaleFactor(ScaleFactor factor) override;

  vst3::tresult VST3_CALLCONV isPlatformTypeSupported(const char* type) override;
  vst3::tresult VST3_CALLCONV attached(void* parent, const char* type) override;
  vst3::tresult VST3_CALLCONV removed() override;
#if defined(__linux__)
  vst3::tresult VST3_CALLCONV onKeyDown(vst3::char16 key, std::int16_t keyCode, std::int16_t modifiers) override;
#endif
  vst3::tresult VST3_CALLCONV getSize(vst3::ViewRect* size) override;
  vst3::tresult VST3_CALLCONV onSize(vst3::ViewRect* newSize) override;

  // A resize asked for by the plug-in now awaits the host's onSize.
  void ExpectResize() noexcept { expectingResize_ = true; }

 private:
  // The view stops driving the editor window (on Linux another view may be
  // taking it over); true when it was this view's to close.
  bool LetGoOfWindow() noexcept;

  IEffectVST3* plugin_;
  bool expectingResize_ = false;
#if defined(__linux__)
  // While this view shows the editor window.
  std::unique_ptr<RunLoopLink> runLoop_;
#endif
};

}  // namespace tamblor
