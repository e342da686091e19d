// The LV2 module's one export: the descriptor of the Tamblor plug-in.
#include <lv2/core/lv2.h>

#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "lv2/PluginEntry.h"

namespace tamblor {
namespace {

IEffectLV2* CreateTamblor() { return new Tamblor(nullptr); }

const lv2::PluginEntry tamblorPlugin(kTamblorLv2Uri, CreateTamblor);

}  // namespace
}  // namespace tamblor

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index == 0 ? tamblor::tamblorPlugin.Descriptor() : nullptr;
}
