/*
 * Instantiate builds a UiParameterHost, links it to the host's write function and opens its editor
 * window inside the parent window; the object itself is the handle. Port events then carry values
 * in, edits go out through the write function, and the idle call drives the surface until Cleanup
 * deletes the object.
 */
#include "lv2/UiEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include <lv2/core/lv2_util.h>

#include "framework/NoThrow.h"
#include "lv2/UiScaleFactor.h"

namespace tamblor::lv2 {
namespace {

UiParameterHost* Host(LV2UI_Handle handle) { return static_cast<UiParameterHost*>(handle); }

void Cleanup(LV2UI_Handle handle) noexcept { delete Host(handle); }

void PortEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) noexcept {
  // Format 0 is LV2's plain float port value; the size check keeps the read below within the
  // buffer.
  if (format != 0 || size != sizeof(float) || buffer == nullptr) return;
  NoThrowVoid([&] { Host(handle)->OnPortValue(port, *static_cast<const float*>(buffer)); });
}

// The host's tick: events, value entry, repaint. 0 keeps the UI open.
int Idle(LV2UI_Handle handle) noexcept {
  NoThrowVoid([&] {
    if (IEditorSurface* surface = Host(handle)->EditorSurface()) surface->OnHostTick();
  });
  return 0;
}

const void* ExtensionData(const char* uri) noexcept {
  // Static, because the host keeps using the returned pointer after this call ends.
  static const LV2UI_Idle_Interface idle{Idle};
  return uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idle : nullptr;
}

}  // namespace

UiEntry::UiEntry(const char* uri, Create create) noexcept
    : descriptor_{uri, &UiEntry::Instantiate, Cleanup, PortEvent, ExtensionData}, create_(create) {
  static_assert(offsetof(UiEntry, descriptor_) == 0);
}

LV2UI_Handle UiEntry::Instantiate(const LV2UI_Descriptor* descriptor, const char*, const char*,
                                  LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) noexcept {
  const void* parent = lv2_features_data(features, LV2_UI__parent);
  // Without a parent window there is nothing to embed in, so the UI is refused before anything is
  // created.
  if (descriptor == nullptr || write == nullptr || widget == nullptr || parent == nullptr) return nullptr;
  return NoThrow(static_cast<LV2UI_Handle>(nullptr), [&]() -> LV2UI_Handle {
    std::unique_ptr<UiParameterHost> host = reinterpret_cast<const UiEntry*>(descriptor)->create_();
    // Connected before the window opens, so that an edit already has somewhere to go. The touch
    // feature is optional and may be null here.
    host->ConnectHost(write, controller, static_cast<const LV2UI_Touch*>(lv2_features_data(features, LV2_UI__touch)));
    IEditorSurface* surface = host->EditorSurface();
    // The host's scale factor, when it gives one, before the window takes its size.
    if (const std::optional<double> factor = UiScaleFactor(features); factor && surface != nullptr)
      surface->SetContentScale(*factor);
    void* window = surface != nullptr ? surface->OpenEditorWindow(const_cast<void*>(parent)) : nullptr;
    // No surface or no window: returning null lets the unique_ptr destroy the host object.
    if (window == nullptr) return nullptr;
    *widget = window;
    // A window exists here, so surface cannot be null. The size is requested after the scale
    // factor has been applied.
    if (const auto* resize = static_cast<const LV2UI_Resize*>(lv2_features_data(features, LV2_UI__resize)))
      resize->ui_resize(resize->handle, surface->EditorWidth(), surface->EditorHeight());
    return host.release();
  });
}

}  // namespace tamblor::lv2
