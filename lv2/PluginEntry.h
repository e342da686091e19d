// The LV2 descriptor of one plug-in class: its URI and the function that
// makes an instance. The module's lv2_descriptor hands it to the host. No
// exception leaves any of its functions.
#pragma once

#include <lv2/core/lv2.h>

#include "lv2/IEffectLV2.h"

namespace tamblor::lv2 {

class PluginEntry {
 public:
  // Returns a new, unstarted instance; may throw.
  using Create = IEffectLV2* (*)();

  // uri must outlive the entry (a literal).
  PluginEntry(const char* uri, Create create) noexcept;

  const LV2_Descriptor* Descriptor() const noexcept { return &descriptor_; }

 private:
  static LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double rate, const char* bundlePath,
                                const LV2_Feature* const* features) noexcept;

  // First, so that the host's descriptor pointer leads back to the entry.
  LV2_Descriptor descriptor_;
  Create create_;
};

}  // namespace tamblor::lv2
