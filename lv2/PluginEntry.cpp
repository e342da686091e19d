/*
 * The host calls a table of plain functions, each of which casts its handle back to the IEffectLV2
 * it stands for and forwards the call. Instantiate makes that object and gives it to the host,
 * which ends its life through Cleanup.
 */
#include "lv2/PluginEntry.h"

#include <cstddef>
#include <memory>

#include "framework/CreationLock.h"
#include "framework/NoThrow.h"

namespace tamblor::lv2 {
namespace {

IEffectLV2* Instance(LV2_Handle handle) { return static_cast<IEffectLV2*>(handle); }

void ConnectPort(LV2_Handle handle, std::uint32_t port, void* data) noexcept {
  Instance(handle)->ConnectPort(port, data);
}

void Activate(LV2_Handle handle) noexcept {
  NoThrowVoid([&] { Instance(handle)->Activate(); });
}

void Run(LV2_Handle handle, std::uint32_t frames) noexcept {
  NoThrowVoid([&] { Instance(handle)->Run(frames); });
}

void Deactivate(LV2_Handle handle) noexcept {
  NoThrowVoid([&] { Instance(handle)->Deactivate(); });
}

void Cleanup(LV2_Handle handle) noexcept { delete Instance(handle); }

const void* ExtensionData(const char*) noexcept { return nullptr; }

}  // namespace

PluginEntry::PluginEntry(const char* uri, Create create) noexcept
    : descriptor_{uri, &PluginEntry::Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData},
      create_(create) {
  // Instantiate casts the descriptor's address to the entry's, which holds only while the
  // descriptor sits at offset 0.
  static_assert(offsetof(PluginEntry, descriptor_) == 0);
}

LV2_Handle PluginEntry::Instantiate(const LV2_Descriptor* descriptor, double rate, const char*,
                                    const LV2_Feature* const*) noexcept {
  // Refused before anything is built.
  if (descriptor == nullptr || !IHostCore::IsRunnableRate(rate)) return nullptr;
  return NoThrow(static_cast<LV2_Handle>(nullptr), [&]() -> LV2_Handle {
    const auto* entry = reinterpret_cast<const PluginEntry*>(descriptor);
    // The unique_ptr deletes the instance if Start returns false or throws; release passes
    // ownership to the host only after a successful start.
    std::unique_ptr<IEffectLV2> instance(CreateAlone(entry->create_));
    return instance->Start(rate) ? instance.release() : nullptr;
  });
}

}  // namespace tamblor::lv2
