#include "tests/fuzz/ModuleInstance.h"

#include "vst3/host/InterfacePtr.h"

namespace tamblor::fuzz {
namespace {

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

// A new reference, held while one instance is created.
host::InterfacePtr<IPluginFactory> TamblorFactory() {
  return host::InterfacePtr<IPluginFactory>::adopt(TamblorModule().getFactory());
}

}  // namespace

host::LoadedModule& TamblorModule() {
  static host::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

ModuleInstance::ModuleInstance() : host::ModuleInstance(*TamblorFactory().get(), kTamblorCid) {}

}  // namespace tamblor::fuzz
