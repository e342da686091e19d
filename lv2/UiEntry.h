// The LV2 UI descriptor of a plug-in's editor, of type ui:X11UI: the editor
// surface in a child of the host's ui:parent window, ticked by the host
// through ui:idleInterface, knob edits written to the ports. No exception
// leaves any of its functions.
#pragma once

#include <lv2/ui/ui.h>

#include <memory>

#include "lv2/UiParameterHost.h"

namespace tamblor::lv2 {

class UiEntry {
 public:
  // A UI-side plug-in object with its X11 editor surface attached; may throw.
  using Create = std::unique_ptr<UiParameterHost> (*)();

  // uri must outlive the entry (a literal).
  UiEntry(const char* uri, Create create) noexcept;

  const LV2UI_Descriptor* Descriptor() const noexcept { return &descriptor_; }

 private:
  static LV2UI_Handle Instantiate(const LV2UI_Descriptor* descriptor, const char* pluginUri, const char* bundlePath,
                                  LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                  const LV2_Feature* const* features) noexcept;

  // First, so that the host's descriptor pointer leads back to the entry.
  LV2UI_Descriptor descriptor_;
  Create create_;
};

}  // namespace tamblor::lv2
