#include "vst3/adapter/IEffectVST3View.h"

#include <cstring>
#include <utility>

#include "framework/IEditorSurface.h"
#include "framework/NoThrow.h"
#include "vst3/adapter/IEffectVST3.h"
#include "vst3/platform/InterfaceQuery.h"
#if defined(__linux__)
#include "vst3/adapter/RunLoopLink.h"
#endif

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
#if defined(__linux__)
  // Released without removed: no run loop may call into a window left open.
  if (LetGoOfWindow())
    if (IEditorSurface* surface = plugin_->EditorSurface()) surface->CloseEditorWindow();
#endif
  plugin_->RemoveView(this);
  plugin_->release();
}

namespace {

#if defined(_WIN32)
constexpr const char* kNativePlatformType = vst3::kPlatformTypeHWND;
#else
constexpr const char* kNativePlatformType = vst3::kPlatformTypeX11EmbedWindowID;
#endif

bool IsNative(const char* type) { return type != nullptr && std::strcmp(type, kNativePlatformType) == 0; }

#if defined(__linux__)
// The editor's keys among the host's virtual key codes.
enum VirtualKey : std::int16_t {
  kKeyBack = 1,
  kKeyReturn = 4,
  kKeyEscape = 6,
  kKeySpace = 7,
  kKeyLeft = 11,
  kKeyUp = 12,
  kKeyRight = 13,
  kKeyDown = 14,
  kKeyEnter = 19,
};

EditorKey EditorKeyOf(vst3::char16 key, std::int16_t keyCode) {
  switch (keyCode) {
    case kKeyBack:
      return EditorKey::Backspace;
    case kKeyReturn:
    case kKeyEnter:
      return EditorKey::Enter;
    case kKeyEscape:
      return EditorKey::Escape;
    case kKeySpace:
      return EditorKey::Space;
    case kKeyLeft:
      return EditorKey::Left;
    case kKeyUp:
      return EditorKey::Up;
    case kKeyRight:
      return EditorKey::Right;
    case kKeyDown:
      return EditorKey::Down;
    default:
      break;
  }
  if (key == u' ') return EditorKey::Space;
  if (key == u'\r' || key == u'\n') return EditorKey::Enter;
  if (key == u'\b') return EditorKey::Backspace;
  return key >= 0x20 && key <= 0xFF ? EditorKey::Character : EditorKey::Other;
}
#endif

}  // namespace

vst3::tresult VST3_CALLCONV IEffectVST3View::queryInterface(const char* iid, void** obj) {
  return vst3::answerQuery(iid, obj,
                           {vst3::offer<vst3::FUnknown>(static_cast<vst3::IPlugView*>(this)),
                            vst3::offer<vst3::IPlugView>(this), vst3::offer<vst3::IPlugViewContentScaleSupport>(this)});
}

vst3::tresult VST3_CALLCONV IEffectVST3View::setContentScaleFactor(ScaleFactor factor) {
  return NoThrow(kInternalError, [&] {
    IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr;
    if (surface == nullptr || !surface->SetContentScale(double(factor))) return kResultFalse;
    if (vst3::IPlugFrame* host = frame()) {
      vst3::ViewRect size{0, 0, surface->EditorWidth(), surface->EditorHeight()};
      ExpectResize();
      host->resizeView(static_cast<vst3::IPlugView*>(this), &size);
    }
    return kResultTrue;
  });
}

vst3::tresult VST3_CALLCONV IEffectVST3View::isPlatformTypeSupported(const char* type) {
  if (plugin_ == nullptr || plugin_->EditorSurface() == nullptr) return kResultFalse;
  return IsNative(type) ? kResultTrue : kResultFalse;
}

#if defined(__linux__)
// The window needs the host's run loop for its events and its tick: without
// one, or on a parent the window cannot be made in, nothing is created and
// the host hears kResultFalse. The one editor window of the plug-in moves
// from a view that showed it to this one.
vst3::tresult VST3_CALLCONV IEffectVST3View::attached(void* parent, const char* type) {
  return NoThrow(kInternalError, [&] {
    IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr;
    if (surface == nullptr || surface->TickMilliseconds() == 0 || !IsNative(type)) return kResultFalse;
    vst3::IRunLoop* loop = RunLoopLink::Find(frame(), plugin_->hostContext());
    if (loop == nullptr) return kResultFalse;
    for (IEffectVST3View* view : plugin_->Views()) view->LetGoOfWindow();
    std::unique_ptr<RunLoopLink> link;
    if (surface->OpenEditorWindow(parent) != nullptr) link = std::make_unique<RunLoopLink>(*loop, *surface);
    loop->release();  // the link holds its own reference
    if (!link || !link->Registered()) {
      link.reset();
      surface->CloseEditorWindow();
      return kResultFalse;
    }
    runLoop_ = std::move(link);
    PluginView::attached(parent, type);
    plugin_->OnEditorOpen();
    return kResultTrue;
  });
}

// Keys from a host that forwards them go to the same value entry box as the
// window's own; the answer is kResultTrue only for a key the editor took.
vst3::tresult VST3_CALLCONV IEffectVST3View::onKeyDown(vst3::char16 key, std::int16_t keyCode,
                                                       std::int16_t /*modifiers*/) {
  return NoThrow(kInternalError, [&] {
    IEditorSurface* surface = runLoop_ ? plugin_->EditorSurface() : nullptr;
    if (surface == nullptr) return kResultFalse;
    return surface->HandleKeyDown(EditorKeyOf(key, keyCode), unsigned(key)) ? kResultTrue : kResultFalse;
  });
}

bool IEffectVST3View::LetGoOfWindow() noexcept { return std::exchange(runLoop_, nullptr) != nullptr; }
#else
// The window that could not be made leaves an empty area; the host still
// hears success.
vst3::tresult VST3_CALLCONV IEffectVST3View::attached(void* parent, const char* type) {
  return NoThrow(kInternalError, [&] {
    IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr;
    if (surface == nullptr) return kResultFalse;
    PluginView::attached(parent, type);
    if (IsNative(type)) surface->OpenEditorWindow(parent);
    plugin_->OnEditorOpen();
    return kResultTrue;
  });
}

bool IEffectVST3View::LetGoOfWindow() noexcept { return true; }
#endif

// Closes the editor window if this view shows it: on Windows every view
// closes the plug-in's one window; on Linux a view whose window another view
// took over leaves that one open.
vst3::tresult VST3_CALLCONV IEffectVST3View::removed() {
  return NoThrow(kInternalError, [&] {
    if (IEditorSurface* surface = plugin_ != nullptr ? plugin_->EditorSurface() : nullptr) {
      plugin_->OnEditorClose();
      if (LetGoOfWindow()) surface->CloseEditorWindow();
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
  return NoThrow(kInternalError, [&] {
    PluginView::onSize(newSize);
    if (expectingResize_ && plugin_ != nullptr) {
      plugin_->OnEditorWindowResized();
      expectingResize_ = false;
    }
    return kResultTrue;
  });
}

}  // namespace tamblor
