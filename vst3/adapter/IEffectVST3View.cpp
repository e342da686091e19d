#include "vst3/adapter/IEffectVST3View.h"

#include <cstring>

#include "framework/IEditorSurface.h"

#include "vst3/adapter/IEffectVST3.h"
#include "vst3/platform/ExceptionBoundary.h"

namespace tamblor {

using vst3::kInternalError;
using vst3::kResultFalse;
using vst3::kResultTrue;

IEffectVST3View::IEffectVST3View(IEffectVST3* plugin) : plugin_(plugin) {
  if (plugin_ == nullptr) return;
  plugin_->AddView(this);
  plugin_->addRef();
}

IEffectVST3View::~IEffectVST3View() {
  if (plugin_ == nullptr) return;
  plugin_->RemoveView(this);
  plugin_->release();
}

namespace {

constexpr const char* kPlatformTypeHWND = "HWND";

bool IsHwnd(const char* type) { return type != nullptr && std::strcmp(type, kPlatformTypeHWND) == 0; }

}  // namespace

vst3::tresult VST3_CALLCONV IEffectVST3View::isPlatformTypeSupported(const char* type) {
  if (plugin_ == nullptr || plugin_->EditorSurface() == nullptr) return kResultFalse;
  return IsHwnd(type) ? kResultTrue : kResultFalse;
}

// The window that could not be made leaves an empty area; the host still
// hears success.
vst3::tresult VST3_CALLCONV IEffectVST3View::attached(void* parent, const char* type) {
  return vst3::guarded(kInternalError, [&] {
    IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr;
    if (surface == nullptr) return kResultFalse;
    PluginView::attached(parent, type);
    if (IsHwnd(type)) surface->OpenEditorWindow(parent);
    plugin_->OnEditorOpen();
    return kResultTrue;
  });
}

vst3::tresult VST3_CALLCONV IEffectVST3View::removed() {
  return vst3::guarded(kInternalError, [&] {
    if (IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr) {
      plugin_->OnEditorClose();
      surface->CloseEditorWindow();
    }
    PluginView::removed();
    return kResultTrue;
  });
}

vst3::tresult VST3_CALLCONV IEffectVST3View::getSize(vst3::ViewRect* size) {
  IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr;
  if (surface == nullptr) return kResultFalse;
  if (size == nullptr) return vst3::kInvalidArgument;
  *size = vst3::ViewRect{0, 0, surface->EditorWidth(), surface->EditorHeight()};
  return kResultTrue;
}

vst3::tresult VST3_CALLCONV IEffectVST3View::onSize(vst3::ViewRect* newSize) {
  return vst3::guarded(kInternalError, [&] {
    PluginView::onSize(newSize);
    if (expectingResize_ && plugin_ != nullptr) {
      plugin_->OnEditorWindowResized();
      expectingResize_ = false;
    }
    return kResultTrue;
  });
}

}  // namespace tamblor
