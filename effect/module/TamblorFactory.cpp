/*
 * Describes one class to hosts and hands out a shared, reference-counted factory. AcquireFactory
 * and the factory's release take the same lock, so the count and the shared pointer change
 * together; instances are built under CreationLock instead.
 */
#include "effect/module/TamblorFactory.h"

#include <cstring>
#include <mutex>

#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "effect/module/ModuleHandle.h"
#include "framework/CreationLock.h"
#include "framework/NoThrow.h"
#include "vst3/platform/PluginFactory.h"
#include "vst3/platform/Utf16.h"

namespace tamblor::module {
namespace {

using namespace tamblor;
using namespace vst3;

std::mutex factoryLock;
PluginFactory* sharedFactory = nullptr;  // guarded by factoryLock

PFactoryInfo FactoryInfo() {
  PFactoryInfo info{};
  copyInto(info.vendor, kTamblorVendor);
  copyInto(info.url, kTamblorUrl);
  copyInto(info.email, kTamblorEmail);
  info.flags = kFactoryUnicode;
  return info;
}

PClassInfo2 TamblorClassInfo() {
  PClassInfo2 info{};
  // The id is raw bytes, where a zero ends nothing, so it is copied whole rather than as text.
  std::memcpy(info.cid, kTamblorClassId.bytes, sizeof info.cid);
  info.cardinality = kManyInstances;
  copyInto(info.category, kVstAudioEffectClass);
  copyInto(info.name, kTamblorName);
  info.classFlags = kComponentSimpleModeSupported;
  copyInto(info.subCategories, kTamblorCategories);
  copyInto(info.vendor, "");
  copyInto(info.version, kTamblorVersionText);
  copyInto(info.sdkVersion, "VST 3.6.0");
  return info;
}

FUnknown* CreateTamblor() {
  IEffectVST3* instance = CreateAlone([] { return new Tamblor(InstanceHandle()); });
  // Fixes the interface through which the caller's FUnknown pointer is reached.
  return static_cast<IAudioProcessor*>(instance);
}

class TamblorFactory : public PluginFactory {
 public:
  TamblorFactory() : PluginFactory(FactoryInfo()) { registerClass(TamblorClassInfo(), CreateTamblor); }

  // The last release and a new GetPluginFactory never overlap: either the
  // call finds the live factory or it makes a new one.
  std::uint32_t VST3_CALLCONV release() override {
    std::lock_guard lock(factoryLock);
    const std::uint32_t remaining = PluginFactory::release();
    // Uses only the local count and a global: the base call may have destroyed this object.
    if (remaining == 0) sharedFactory = nullptr;
    return remaining;
  }
};

}  // namespace

IPluginFactory* AcquireFactory() noexcept {
  return NoThrow(static_cast<IPluginFactory*>(nullptr), []() -> IPluginFactory* {
    std::lock_guard lock(factoryLock);
    if (sharedFactory != nullptr) {
      sharedFactory->addRef();
    } else {
      // A new factory already counts the caller's reference, so this path skips addRef: two calls
      // give 2, and two releases bring it to 0.
      sharedFactory = new TamblorFactory;
    }
    return sharedFactory;
  });
}

}  // namespace tamblor::module
