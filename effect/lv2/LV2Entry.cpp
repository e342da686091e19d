// The LV2 module's one export: the descriptor of the Tamblor plug-in.
#include <lv2/core/lv2.h>

#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "lv2/PluginEntry.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  static const tamblor::lv2::PluginEntry entry(kTamblorLv2Uri,
                                               []() -> tamblor::IEffectLV2* { return new Tamblor(nullptr); });
  return index == 0 ? entry.Descriptor() : nullptr;
}
