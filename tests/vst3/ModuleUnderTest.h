// The built module, loaded once per test program the way the platform's
// hosts load it, for the host tests that run on every platform.
#pragma once

#include "vst3/abi/PluginFactory.h"
#include "vst3/host/LoadedModule.h"

namespace vst3::testhost {

// Throws, failing the test that asks first, when the module does not load or enter.
inline host::LoadedModule& ModuleUnderTest() {
  static host::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

// A new reference to the module's factory.
inline IPluginFactory* FactoryUnderTest() { return ModuleUnderTest().getFactory(); }

// The interface `object` answers for, with a reference the caller releases; or null.
template <class Interface>
Interface* Query(FUnknown* object) {
  void* answered = nullptr;
  if (object->queryInterface(Interface::iid.bytes, &answered) != kResultOk) return nullptr;
  return static_cast<Interface*>(answered);
}

}  // namespace vst3::testhost
