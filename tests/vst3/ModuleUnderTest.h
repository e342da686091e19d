// The built module, loaded once per test program the way the platform's
// hosts load it, for the host tests that run on every platform.
#pragma once

#ifdef _WIN32
#include "tests/windows/LoadedModule.h"
#else
#include "vst3/host/LoadedModule.h"
#endif
#include "vst3/abi/PluginFactory.h"

namespace vst3::testhost {

#ifdef _WIN32
using PlatformModule = tamblor_windows::LoadedModule;
#else
using PlatformModule = host::LoadedModule;
#endif

inline PlatformModule& ModuleUnderTest() {
  static PlatformModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

// A new reference to the module's factory, or null when it was not entered.
inline IPluginFactory* FactoryUnderTest() {
#ifdef _WIN32
  return ModuleUnderTest().Entered() ? ModuleUnderTest().Factory() : nullptr;
#else
  return ModuleUnderTest().getFactory();
#endif
}

// The interface `object` answers for, with a reference the caller releases; or null.
template <class Interface>
Interface* Query(FUnknown* object) {
  void* answered = nullptr;
  if (object->queryInterface(Interface::iid.bytes, &answered) != kResultOk) return nullptr;
  return static_cast<Interface*>(answered);
}

}  // namespace vst3::testhost
