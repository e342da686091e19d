#include "lv2/PluginEntry.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace tamblor::lv2 {
namespace {

// Instances are constructed one at a time: construction touches process-wide
// caches, and hosts may instantiate from several threads.
std::mutex creationLock;

IEffectLV2* Instance(LV2_Handle handle) { return static_cast<IEffectLV2*>(handle); }

void ConnectPort(LV2_Handle handle, std::uint32_t port, void* data) noexcept {
  Instance(handle)->ConnectPort(port, data);
}

void Activate(LV2_Handle handle) noexcept {
  try {
    Instance(handle)->Activate();
  } catch (...) {
  }
}

void Run(LV2_Handle handle, std::uint32_t frames) noexcept {
  try {
    Instance(handle)->Run(frames);
  } catch (...) {
  }
}

void Deactivate(LV2_Handle handle) noexcept {
  try {
    Instance(handle)->Deactivate();
  } catch (...) {
  }
}

void Cleanup(LV2_Handle handle) noexcept { delete Instance(handle); }

const void* ExtensionData(const char*) noexcept { return nullptr; }

}  // namespace

PluginEntry::PluginEntry(const char* uri, Create create) noexcept
    : descriptor_{uri, &PluginEntry::Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData},
      create_(create) {
  static_assert(offsetof(PluginEntry, descriptor_) == 0);
}

LV2_Handle PluginEntry::Instantiate(const LV2_Descriptor* descriptor, double rate, const char*,
                                    const LV2_Feature* const*) noexcept {
  // Refused before anything is built.
  if (descriptor == nullptr || !IHostCore::IsRunnableRate(rate)) return nullptr;
  try {
    const auto* entry = reinterpret_cast<const PluginEntry*>(descriptor);
    std::unique_ptr<IEffectLV2> instance;
    {
      std::lock_guard lock(creationLock);
      instance.reset(entry->create_());
    }
    return instance->Start(rate) ? instance.release() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace tamblor::lv2
