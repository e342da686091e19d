// The LV2 module's one export: the descriptors of the mono and the stereo class.
#include <lv2/core/lv2.h>

#include <iterator>

#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "lv2/PluginEntry.h"

namespace tamblor {
namespace {

template <TamblorLayout layout>
IEffectLV2* CreateTamblor() {
  return new Tamblor(nullptr, layout);
}

const lv2::PluginEntry plugins[] = {{ClassOf(TamblorLayout::kMono).lv2Uri, CreateTamblor<TamblorLayout::kMono>},
                                    {ClassOf(TamblorLayout::kStereo).lv2Uri, CreateTamblor<TamblorLayout::kStereo>}};

}  // namespace
}  // namespace tamblor

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index < std::size(tamblor::plugins) ? tamblor::plugins[index].Descriptor() : nullptr;
}
