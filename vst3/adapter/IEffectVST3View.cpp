#include "vst3/adapter/IEffectVST3View.h"

#include "vst3/adapter/IEffectVST3.h"
#include "vst3/platform/ExceptionBoundary.h"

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

// The editor's native window comes with the editor surface's window
// operations; until a surface offers them, no platform type is supported.
vst3::tresult VST3_CALLCONV IEffectVST3View::isPlatformTypeSupported(const char*) { return kResultFalse; }

vst3::tresult VST3_CALLCONV IEffectVST3View::attached(void* parent, const char* type) {
  return vst3::guarded(kInternalError, [&] {
    if (plugin_ == nullptr || plugin_->EditorSurface() == nullptr) return kResultFalse;
    PluginView::attached(parent, type);
    plugin_->OnEditorOpen();
    return kResultTrue;
  });
}

vst3::tresult VST3_CALLCONV IEffectVST3View::removed() {
  return vst3::guarded(kInternalError, [&] {
    if (plugin_ != nullptr && plugin_->EditorSurface() != nullptr) plugin_->OnEditorClose();
    PluginView::removed();
    return kResultTrue;
  });
}

vst3::tresult VST3_CALLCONV IEffectVST3View::getSize(vst3::ViewRect* size) {
  if (plugin_ == nullptr || plugin_->EditorSurface() == nullptr) return kResultFalse;
  return PluginView::getSize(size);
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
